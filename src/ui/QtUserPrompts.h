#pragma once

#include "base/UserPrompts.h"

#include <QPointer>
#include <functional>

class ConversionStatusWindow;
class QLabel;
class QWidget;

// The window system's side of UserPrompts: Qt message boxes, input boxes,
// file and table choosers, the error explanation dialog.
class QtUserPrompts : public UserPrompts
{
public:
    // installPath gives the directory that holds the error explanations.
    explicit QtUserPrompts(std::function<QString()> installPath);
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    Answer messageBox(const Message &message) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString chooseFile(const QString &filter, const QString &startDirectory) override;
    QString chooseSaveFile(const QString &filter, const QString &proposedPath) override;
    QString chooseTable(const QStringList &tables) override;
    void explainError(int errorNumber) override;
    void beep() override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void progress(const QString &title, const QString &text) override;
    void conversionStatus(const QString &countLine, int done, int total) override;
    void closeConversionStatus() override;

    // "DataBases (*.mdb)|*.mdb" -> "DataBases (*.mdb)"
    static QString qtFilter(const QString &filter);

private:
    std::function<QString()> m_installPath;
    QPointer<QWidget> m_parent;
    int m_busyDepth = 0;
    QPointer<QLabel> m_progress;
    QPointer<ConversionStatusWindow> m_conversion;
};
