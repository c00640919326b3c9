/*
 * Implements the prompts interface for a terminal: every message goes to stderr through tell(),
 * and questions read stdin only when it is a terminal and Ctrl+C has not been pressed. Answers
 * queued in the public lists (inputs, files, tables, saveFile) are consumed first, each once, so a
 * command line can answer prompts ahead of time. The owned progress bar is finished before a
 * message or asked question, so its line is ended before other text appears. processEvents turns a
 * pending interrupt into the run's Esc flag.
 */
#include "cli/TerminalPrompts.h"

#include "base/RunState.h"
#include "cli/InterruptSignal.h"
#include "help/ErrorExplanation.h"

#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

bool isTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

// Names the cautious answer in the line printed when no terminal can be asked; the empty string
// after the switch covers values outside the enum.
QString answerName(UserPrompts::Answer answer)
{
    switch (answer) {
    case UserPrompts::Answer::Ok: return QStringLiteral("OK");
    case UserPrompts::Answer::Yes: return QStringLiteral("Yes");
    case UserPrompts::Answer::No: return QStringLiteral("No");
    case UserPrompts::Answer::Cancel: return QStringLiteral("Cancel");
    }
    return QString();
}

} // namespace

// The bar is enabled only when stderr is a terminal, so redirected stderr gets no progress drawing
// from the bar or from progress().
TerminalPrompts::TerminalPrompts(std::function<QString()> installPath)
    : m_installPath(std::move(installPath)), m_bar(isTerminal(STDERR_FILENO))
{}

void TerminalPrompts::tell(const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

bool TerminalPrompts::stdinIsTerminal() const
{
    return isTerminal(STDIN_FILENO);
}

bool TerminalPrompts::interrupted() const
{
    return InterruptSignal::pending();
}

QString TerminalPrompts::readLine(const QString &prompt) const
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    char buffer[1024];
    // fgets returns null at end of input or on error, which becomes an empty reply.
    if (!std::fgets(buffer, sizeof buffer, stdin))
        return QString();
    return QString::fromLocal8Bit(buffer).trimmed();
}

UserPrompts::Answer TerminalPrompts::messageBox(const Message &message)
{
    // Counted before any answer is chosen, so messages answered by --yes or without a terminal
    // still add to shownCount().
    ++m_shown;
    m_bar.finish();
    const QString text = message.text.trimmed();
    if (message.buttons == Buttons::Ok) {
        tell(text);
        return Answer::Ok;
    }
    const bool cancel = message.buttons == Buttons::YesNoCancel;
    // The answer that changes nothing.
    const Answer cautious = cancel ? Answer::Cancel : Answer::No;
    // --yes is checked before the terminal, so it also answers when stdin is not a terminal, and
    // the printed line records the answer.
    if (assumeYes) {
        tell(text + QStringLiteral(" Yes"));
        return Answer::Yes;
    }
    // Without a terminal, or after Ctrl+C, the question is answered cautiously and the answer is
    // printed with the question.
    if (!stdinIsTerminal() || interrupted()) {
        tell(text + QStringLiteral(" ") + answerName(cautious) +
             QStringLiteral(" (no terminal to ask; --yes answers Yes)"));
        return cautious;
    }
    const QString choices = cancel ? QStringLiteral(" [y/n/C] ") : QStringLiteral(" [y/N] ");
    // Asks again until a reply is recognized; replies are lowercased first, so Y and YES both
    // count.
    for (;;) {
        const QString reply = readLine(text + choices).toLower();
        // Checked after each read, so Ctrl+C during the wait gives the cautious answer whatever
        // was typed.
        if (interrupted())
            return cautious;
        if (reply == QLatin1String("y") || reply == QLatin1String("yes"))
            return Answer::Yes;
        if (reply == QLatin1String("n") || reply == QLatin1String("no"))
            return Answer::No;
        // An empty reply, which includes end of input, takes the cautious answer, so a closed
        // stdin ends the loop; with Yes/No buttons, c and cancel are not recognized and the
        // question is asked again.
        if (reply.isEmpty() || (cancel && (reply == QLatin1String("c") || reply == QLatin1String("cancel"))))
            return cautious;
    }
}

QString TerminalPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    Q_UNUSED(title);
    // Queued answers are taken before the counter and bar are touched, so they are not counted as
    // shown.
    if (!inputs.isEmpty())
        return inputs.takeFirst();
    ++m_shown;
    m_bar.finish();
    if (!stdinIsTerminal() || interrupted()) {
        tell(prompt.trimmed() + QStringLiteral(" Cancel (no terminal to ask)"));
        return QString();
    }
    const QString reply =
        readLine(prompt.trimmed() + QStringLiteral(" [") + defaultText + QStringLiteral("] "));
    // An empty reply accepts the default shown in brackets.
    return reply.isEmpty() ? defaultText : reply;
}

QString TerminalPrompts::chooseFile(const QString &, const QString &)
{
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString TerminalPrompts::chooseSaveFile(const QString &, const QString &)
{
    // Hands out saveFile once and clears it, so a second request gets an empty path.
    return std::exchange(saveFile, QString());
}

QString TerminalPrompts::chooseTable(const QStringList &choices)
{
    // A queued table name is used even when only one table exists; a name matching none prints the
    // choices and returns empty.
    if (!tables.isEmpty()) {
        const QString wanted = tables.takeFirst();
        // Tables are named without regard to case, as the engine compares them.
        for (const QString &table : choices)
            if (table.compare(wanted, Qt::CaseInsensitive) == 0)
                return table;
        tell(QStringLiteral("There is no table \"%1\"; the tables are: %2").arg(wanted, choices.join(u", ")));
        return QString();
    }
    // With nothing queued, a lone table is chosen without asking; with several, the choices are
    // printed and the answer is empty.
    if (choices.size() == 1)
        return choices.first();
    tell(QStringLiteral("Name the table with --table; the tables are: %1").arg(choices.join(u", ")));
    return QString();
}

void TerminalPrompts::explainError(int errorNumber)
{
    // Without an install-path callback the explanation is built with an empty path.
    const ErrorExplanation explanation(m_installPath ? m_installPath() : QString(), errorNumber);
    tell(explanation.title());
    tell(explanation.text());
}

void TerminalPrompts::beep() {}

void TerminalPrompts::setBusy(bool) {}

// Called while work runs; the optional sleep slows each call, and a pending interrupt sets the
// run's EscPressed flag when a run is set.
void TerminalPrompts::processEvents()
{
    if (eventDelayMs > 0)
        QThread::msleep(eventDelayMs);
    if (run && interrupted())
        run->EscPressed = true;
}

void TerminalPrompts::progress(const QString &title, const QString &text)
{
    if (!m_bar.enabled())
        return;
    // An empty title ends the progress line, writing a newline only if a line is open.
    if (title.isEmpty()) {
        if (m_progressLine)
            std::fputs("\n", stderr);
        m_progressLine = false;
        return;
    }
    std::fputs(QStringLiteral("\r\x1b[K%1: %2").arg(title, text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    m_progressLine = true;
}

void TerminalPrompts::conversionStatus(const QString &countLine, int done, int total)
{
    Q_UNUSED(countLine);
    m_bar.show(done, total);
}

void TerminalPrompts::closeConversionStatus()
{
    m_bar.finish();
}
