/*
 * Answers each prompt without a window. A message box with empty or blank text aborts; any other
 * message box counts itself and returns Ok, No or Cancel according to its button set. Every box
 * that asks for text, a file or a table returns an empty string.
 */
#include "SilentPrompts.h"

#include <cstdlib>

UserPrompts::Answer SilentPrompts::messageBox(const Message &message)
{
    // Every message a reader shows says something.
    if (message.text.trimmed().isEmpty())
        std::abort();
    ++messages;
    switch (message.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Ok;
}

QString SilentPrompts::inputBox(const QString &, const QString &, const QString &)
{
    return QString();
}

QString SilentPrompts::chooseFile(const QString &, const QString &)
{
    return QString();
}

QString SilentPrompts::chooseTable(const QStringList &)
{
    return QString();
}

void SilentPrompts::explainError(int) {}
