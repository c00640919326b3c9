/*
 * Default behaviour built on the pure virtual calls: show and ask fill a Message for messageBox,
 * the save chooser falls back to inputBox, and the conversion window is drawn through progress.
 */
#include "base/UserPrompts.h"

void UserPrompts::show(const QString &text, const QString &title, Icon icon)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    messageBox(m);
}

UserPrompts::Answer UserPrompts::ask(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    Message m;
    m.text = text;
    m.title = title;
    m.buttons = buttons;
    m.icon = icon;
    return messageBox(m);
}

QString UserPrompts::chooseSaveFile(const QString &, const QString &proposedPath)
{
    // Trimming turns an answer of blanks into an empty text, the same result as cancelling.
    return inputBox(QStringLiteral("Enter the name of the file to write"), QStringLiteral("Dialoom"),
                    proposedPath)
        .trimmed();
}

void UserPrompts::conversionStatus(const QString &countLine, int done, int total)
{
    // With done 40 and total 200 the text is the warning, the count line and 40 of 200, on three
    // lines.
    progress(conversionTitle(),
             conversionWarning() + u'\n' + countLine + QStringLiteral("\n%1 of %2").arg(done).arg(total));
}

QString UserPrompts::conversionTitle()
{
    return QStringLiteral("Converting Database");
}

QString UserPrompts::conversionWarning()
{
    return QStringLiteral("This may take several minutes!");
}

void UserPrompts::closeConversionStatus()
{
    progress(QString(), QString());
}
