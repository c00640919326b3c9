#pragma once

#include "base/UserPrompts.h"
#include "cli/TerminalProgress.h"

#include <QStringList>
#include <functional>

class RunState;

// The terminal side of the prompts. Messages go to stderr, so that stdout
// carries only what a command prints as its result. Questions are answered by
// --yes, else from stdin when it is a terminal; with neither they take their
// most cautious answer (Cancel, else No) and say so, and never wait. The
// choosers answer with the files and tables the command line named. Pending
// events are only a look at Ctrl+C, which sets Esc.
class TerminalPrompts : public UserPrompts
{
public:
    explicit TerminalPrompts(std::function<QString()> installPath);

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

    // Questions are answered Yes without asking.
    bool assumeYes = false;
    // The Esc flag that Ctrl+C sets.
    RunState *run = nullptr;
    // What the choosers answer, in order; each answer is used once.
    QStringList files;
    QStringList tables;
    QString saveFile;
    // What the input boxes answer, in order, before a terminal is asked.
    QStringList inputs;
    // Milliseconds each look at pending events takes, to slow a walk down.
    int eventDelayMs = 0;

    // Messages and questions shown so far.
    int shownCount() const { return m_shown; }
    // Ctrl+C was pressed.
    bool interrupted() const;
    TerminalProgress &progressBar() { return m_bar; }

    // Writes one line to stderr.
    static void tell(const QString &text);

private:
    bool stdinIsTerminal() const;
    QString readLine(const QString &prompt) const;

    std::function<QString()> m_installPath;
    TerminalProgress m_bar;
    bool m_progressLine = false;
    int m_shown = 0;
};
