#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Command;

// The commands of dialoom-cli, found by name, and the program's own help.
class CommandRegistry
{
public:
    CommandRegistry();
    ~CommandRegistry();

    Command *find(const QString &name) const;
    // Reads the command line (the program's name first) without touching
    // anything; relative file names are taken from `workingDirectory`.
    CommandLine parse(const QStringList &arguments, const QString &workingDirectory) const;
    // Reads the command line and does what it says; the exit status.
    int run(const QStringList &arguments, const QString &workingDirectory) const;
    QString helpText() const;

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};
