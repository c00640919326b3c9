#pragma once

#include "base/RunState.h"
#include "base/UserPrompts.h"

// The prompts as commands see them: once the program's end has been requested
// (the user closed the window in the middle of a walk, or a fatal error was
// told) a walk that is still unwinding asks and shows nothing more. Questions
// then take their most cautious answer (Cancel, else No), choosers come back
// empty, no progress window opens; closing windows and the busy pointer still
// reach the window side.
class EndAwarePrompts : public UserPrompts
{
public:
    EndAwarePrompts(UserPrompts &prompts, const RunState &run) : m_prompts(prompts), m_run(run) {}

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

private:
    UserPrompts &m_prompts;
    const RunState &m_run;

    bool ended() const { return m_run.endRequested(); }
};
