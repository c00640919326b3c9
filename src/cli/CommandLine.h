#pragma once

#include "cli/CliRequest.h"

#include <QString>

class Command;

// A whole command line read without touching a file, a store, a port or the
// terminal: a text to print, a wrong usage to tell, or a command's request.
struct CommandLine
{
    enum class Outcome { Help, WrongUsage, Request };

    Outcome outcome = Outcome::WrongUsage;
    // Help: what goes to stdout (the version too). WrongUsage: the mistake, on one line.
    QString text;
    // WrongUsage: what is told after the mistake (where to read the usage).
    QString hint;
    // Request: the command that carries it out.
    const Command *command = nullptr;
    CliRequest request;

    static CommandLine help(QString text);
    // The mistake with the control characters of an argument it quotes
    // escaped (\n, \x1B, ...): it stays on one line and cannot move the cursor.
    static CommandLine wrongUsage(const QString &text, QString hint = QString());
    static CommandLine requestFor(const Command &command, CliRequest request);

    bool operator==(const CommandLine &) const = default;
};
