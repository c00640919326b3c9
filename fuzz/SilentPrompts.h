#pragma once

#include "base/UserPrompts.h"

// Answers every question with No (or Cancel, or nothing chosen) and counts
// the messages, so a reader's complaints about a bad file cost no window.
class SilentPrompts : public UserPrompts
{
public:
    Answer messageBox(const Message &message) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString chooseFile(const QString &filter, const QString &startDirectory) override;
    QString chooseTable(const QStringList &tables) override;
    void explainError(int errorNumber) override;
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}

    int messages = 0;
};
