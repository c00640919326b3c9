#pragma once

#include "base/UserPrompts.h"

#include <QPointer>

class QWidget;

// linediag's side of UserPrompts: message boxes over its window. The tool asks
// nothing else of the user.
class MessagePrompts : public UserPrompts
{
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    Answer messageBox(const Message &message) override;
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
    QString chooseFile(const QString &, const QString &) override { return QString(); }
    QString chooseTable(const QStringList &) override { return QString(); }
    void explainError(int) override {}
    void beep() override;
    void setBusy(bool) override {}
    void processEvents() override;
    void progress(const QString &, const QString &) override {}

private:
    QPointer<QWidget> m_parent;
};
