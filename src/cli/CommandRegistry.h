#pragma once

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
    // Runs the command line (the program's name first); the exit status.
    int run(const QStringList &arguments, const QString &workingDirectory);
    QString helpText() const;

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};
