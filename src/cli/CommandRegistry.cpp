/*
 * Holds each command and dispatches a command line to it. parse() handles the program-level forms
 * (nothing given, help, version, an unknown name) itself, and otherwise passes the arguments from
 * the command name on to that command's parse(). run() prints help to stdout with status 0, tells
 * a wrong usage on stderr with status 2, or runs the request and returns its status.
 */
#include "cli/CommandRegistry.h"

#include "cli/CheckProfileCommand.h"
#include "cli/CreateCommand.h"
#include "cli/DownloadCommand.h"
#include "cli/ExportCommand.h"
#include "cli/FillCommand.h"
#include "cli/ImportCommand.h"
#include "cli/SearchCommand.h"
#include "cli/TerminalPrompts.h"

#include <cstdio>

CommandRegistry::CommandRegistry()
{
    // This order is the order of the command list in the help.
    m_commands.push_back(std::make_unique<CreateCommand>());
    m_commands.push_back(std::make_unique<ImportCommand>());
    m_commands.push_back(std::make_unique<ExportCommand>());
    m_commands.push_back(std::make_unique<SearchCommand>());
    m_commands.push_back(std::make_unique<FillCommand>());
    m_commands.push_back(std::make_unique<DownloadCommand>());
    m_commands.push_back(std::make_unique<CheckProfileCommand>());
}

CommandRegistry::~CommandRegistry() = default;

// The first command with that exact name; null when none matches.
Command *CommandRegistry::find(const QString &name) const
{
    for (const auto &command : m_commands)
        if (command->name() == name)
            return command.get();
    return nullptr;
}

QString CommandRegistry::helpText() const
{
    QString text = QStringLiteral(
        "Usage: dialoom-cli COMMAND [options] [arguments]\n\nDialoom's commands on the command line.\n\nCommands:\n");
    for (const auto &command : m_commands)
        text += QStringLiteral("  %1%2\n").arg(command->name(), -16).arg(command->description());
    text += QStringLiteral(
        "\nOptions:\n  -h, --help      Show this help, or a command's: dialoom-cli help COMMAND.\n  -v, --version   Show the version.\n");
    return text;
}

CommandLine CommandRegistry::parse(const QStringList &arguments, const QString &workingDirectory) const
{
    // Drops the program's own name.
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        // The whole help goes to stderr, its first line first.
        const QString help = helpText().trimmed();
        const qsizetype end = help.indexOf(u'\n');
        return CommandLine::wrongUsage(help.left(end), help.mid(end + 1));
    }
    const QString first = rest.first();
    // "help", "-h" and "--help" show the program's help, or with a name after them that command's
    // help; anything beyond the name is ignored.
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        if (rest.size() == 1)
            return CommandLine::help(helpText());
        if (const Command *command = find(rest.at(1)))
            return CommandLine::help(command->helpText());
        return CommandLine::wrongUsage(QStringLiteral("dialoom-cli: no command \"%1\".").arg(rest.at(1)));
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version"))
        return CommandLine::help(QStringLiteral("dialoom-cli %1\n").arg(QStringLiteral(DIALOOM_VERSION)));
    const Command *command = find(first);
    if (!command)
        return CommandLine::wrongUsage(
            QStringLiteral("dialoom-cli: no command \"%1\". See \"dialoom-cli --help\".").arg(first));
    // The arguments from the command's name on; Command::parse() expects that name first.
    return command->parse(rest, workingDirectory);
}

int CommandRegistry::run(const QStringList &arguments, const QString &workingDirectory) const
{
    const CommandLine line = parse(arguments, workingDirectory);
    switch (line.outcome) {
    case CommandLine::Outcome::Help:
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return Command::Success;
    case CommandLine::Outcome::WrongUsage:
        TerminalPrompts::tell(line.text);
        if (!line.hint.isEmpty())
            TerminalPrompts::tell(line.hint);
        return Command::WrongUsage;
    // The command was set by requestFor(), so it is not null here.
    case CommandLine::Outcome::Request: return line.command->run(line.request);
    }
    // Reached only for an Outcome value outside the enum.
    return Command::WrongUsage;
}
