/*
 * Forwards to a wrapped UserPrompts until ended() becomes true. After that, dialogs are skipped
 * and return neutral results, so code still running after an end never waits on the user. setBusy,
 * processEvents and closeConversionStatus always pass through, because they show no new question.
 */
#include "base/EndAwarePrompts.h"

UserPrompts::Answer EndAwarePrompts::messageBox(const Message &message)
{
    if (!ended())
        return m_prompts.messageBox(message);
    // Each skipped box returns the answer that declines: Cancel for YesNoCancel, No for YesNo, and
    // Ok for anything else.
    switch (message.buttons) {
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Ok;
    }
}

QString EndAwarePrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // An empty text, as an input box gives when nothing is entered.
    return ended() ? QString() : m_prompts.inputBox(prompt, title, defaultText);
}

QString EndAwarePrompts::chooseFile(const QString &filter, const QString &startDirectory)
{
    return ended() ? QString() : m_prompts.chooseFile(filter, startDirectory);
}

QString EndAwarePrompts::chooseSaveFile(const QString &filter, const QString &proposedPath)
{
    return ended() ? QString() : m_prompts.chooseSaveFile(filter, proposedPath);
}

QString EndAwarePrompts::chooseTable(const QStringList &tables)
{
    return ended() ? QString() : m_prompts.chooseTable(tables);
}

void EndAwarePrompts::explainError(int errorNumber)
{
    if (!ended())
        m_prompts.explainError(errorNumber);
}

void EndAwarePrompts::beep()
{
    if (!ended())
        m_prompts.beep();
}

void EndAwarePrompts::setBusy(bool busy)
{
    m_prompts.setBusy(busy);
}

void EndAwarePrompts::processEvents()
{
    m_prompts.processEvents();
}

void EndAwarePrompts::progress(const QString &title, const QString &text)
{
    // An empty title closes the window, which is still wanted.
    if (!ended() || title.isEmpty())
        m_prompts.progress(title, text);
}

void EndAwarePrompts::conversionStatus(const QString &countLine, int done, int total)
{
    if (!ended())
        m_prompts.conversionStatus(countLine, done, total);
}

void EndAwarePrompts::closeConversionStatus()
{
    m_prompts.closeConversionStatus();
}
