/*
 * Builds the three outcomes of reading a command line. Only a wrong usage's text is passed through
 * escapeControls(); help text and hints are kept as given.
 */
#include "cli/CommandLine.h"

namespace {

// Keeps every character except controls and line or paragraph separators.
QString escapeControls(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph)
            escaped += c;
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c.unicode() < 0x100)
            escaped +=
                QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            escaped +=
                QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    return escaped;
}

} // namespace

CommandLine CommandLine::help(QString text)
{
    CommandLine line;
    line.outcome = Outcome::Help;
    line.text = std::move(text);
    return line;
}

CommandLine CommandLine::wrongUsage(const QString &text, QString hint)
{
    CommandLine line;
    line.outcome = Outcome::WrongUsage;
    line.text = escapeControls(text);
    line.hint = std::move(hint);
    return line;
}

CommandLine CommandLine::requestFor(const Command &command, CliRequest request)
{
    CommandLine line;
    line.outcome = Outcome::Request;
    line.command = &command;
    line.request = std::move(request);
    return line;
}
