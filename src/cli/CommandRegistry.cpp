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
    m_commands.push_back(std::make_unique<CreateCommand>());
    m_commands.push_back(std::make_unique<ImportCommand>());
    m_commands.push_back(std::make_unique<ExportCommand>());
    m_commands.push_back(std::make_unique<SearchCommand>());
    m_commands.push_back(std::make_unique<FillCommand>());
    m_commands.push_back(std::make_unique<DownloadCommand>());
    m_commands.push_back(std::make_unique<CheckProfileCommand>());
}

CommandRegistry::~CommandRegistry() = default;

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

int CommandRegistry::run(const QStringList &arguments, const QString &workingDirectory)
{
    auto out = [](const QString &text) { std::fputs(text.toLocal8Bit().constData(), stdout); };
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        TerminalPrompts::tell(helpText().trimmed());
        return Command::WrongUsage;
    }
    const QString first = rest.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        if (rest.size() == 1) {
            out(helpText());
            return Command::Success;
        }
        if (const Command *command = find(rest.at(1))) {
            out(command->helpText());
            return Command::Success;
        }
        TerminalPrompts::tell(QStringLiteral("dialoom-cli: no command \"%1\".").arg(rest.at(1)));
        return Command::WrongUsage;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        out(QStringLiteral("dialoom-cli %1\n").arg(QStringLiteral(DIALOOM_VERSION)));
        return Command::Success;
    }
    Command *command = find(first);
    if (!command) {
        TerminalPrompts::tell(
            QStringLiteral("dialoom-cli: no command \"%1\". See \"dialoom-cli --help\".").arg(first));
        return Command::WrongUsage;
    }
    return command->execute(rest, workingDirectory);
}
