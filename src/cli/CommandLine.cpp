#include "cli/CommandLine.h"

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
    line.text = text;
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
