/*
 * Builds one subcommand's parser from its options and arguments, and reads a command line into
 * help, a wrong usage or a request. setUp() is the shared base for both helpText() and parse().
 * parse() hands the parsed options to the subclass's read(), which uses the arguments(),
 * positiveNumber() and oneOf() helpers. Those helpers throw UsageError, and parse() turns that
 * into a wrong usage naming the command.
 */
#include "cli/Command.h"

#include "cli/TerminalPrompts.h"
#include "cli/UsageError.h"

#include <QCommandLineParser>

namespace {
// Serves as the marker helpText() uses to find and drop the command name's own line from the help.
const QString commandArgument = QStringLiteral("The command.");
} // namespace

Command::Command(QString name, QString description)
    : m_name(std::move(name)), m_description(std::move(description))
{}

Command::~Command() = default;

void Command::addArgument(const QString &name, const QString &description, const QString &syntax)
{
    m_arguments.push_back({name, description, syntax});
}

void Command::setUp(QCommandLineParser &parser) const
{
    parser.setApplicationDescription(m_description);
    // A single dash before a word reads as a long option, so "-table" is taken as "--table".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help.")));
    parser.addOptions(m_options);
    // The command's name is the first positional argument, which is why arguments() skips one.
    parser.addPositionalArgument(m_name, commandArgument, m_name);
    for (const Argument &a : m_arguments)
        parser.addPositionalArgument(a.name, a.description, a.syntax);
}

QString Command::helpText() const
{
    QCommandLineParser parser;
    setUp(parser);
    // The parser lists the command's name as an argument; it belongs after the program's.
    QStringList lines = parser.helpText().split(u'\n');
    // Drops the help line that lists the command name as if it were an argument.
    lines.removeIf([this](const QString &line) {
        return line.startsWith(QStringLiteral("  ") + m_name + u' ') && line.endsWith(commandArgument);
    });
    // The parser names the program by its path.
    if (!lines.isEmpty())
        lines.first() =
            QStringLiteral("Usage: dialoom-cli") + lines.first().mid(lines.first().indexOf(u' ', 7));
    // Moves "[options]" after the name: "dialoom-cli create [options] NAME".
    return lines.join(u'\n').replace(QStringLiteral(" [options] ") + m_name,
                                     QStringLiteral(" ") + m_name + QStringLiteral(" [options]"));
}

CommandLine Command::parse(const QStringList &arguments, const QString &workingDirectory) const
{
    QCommandLineParser parser;
    setUp(parser);
    auto usage = [this](const QString &text) {
        return CommandLine::wrongUsage(QStringLiteral("dialoom-cli %1: %2").arg(m_name, text),
                                       QStringLiteral("See \"dialoom-cli %1 --help\".").arg(m_name));
    };
    // The parser takes its first entry as the program, so a name goes in front of the command's
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("dialoom-cli")} + arguments))
        return usage(parser.errorText());
    // Help is checked before read(), so "create --help" works without the NAME argument.
    if (parser.isSet(QStringLiteral("help")))
        return CommandLine::help(helpText());
    CliRequest request;
    request.command = m_name;
    request.workingDirectory = workingDirectory;
    try {
        read(parser, request);
    } catch (const UsageError &e) {
        return usage(e.text());
    }
    return CommandLine::requestFor(*this, std::move(request));
}

QStringList Command::arguments(const QCommandLineParser &parser, int count) const
{
    // The first positional argument is the command's own name.
    const QStringList given = parser.positionalArguments().mid(1);
    if (given.size() < count)
        throw UsageError(QStringLiteral("%1 missing.").arg(m_arguments.value(int(given.size())).name));
    if (given.size() > count)
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(given.at(count)));
    return given;
}

std::optional<int> Command::positiveNumber(const QCommandLineParser &parser, const QString &option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // Rejects text, 0 and negatives alike: "--bank 0" fails.
    if (!ok || value < 1)
        throw UsageError(QStringLiteral("--%1 takes a whole number from 1 up, not \"%2\".")
                             .arg(option, parser.value(option)));
    return value;
}

void Command::oneOf(const QCommandLineParser &parser, const QStringList &options)
{
    QStringList given;
    for (const QString &option : options)
        if (parser.isSet(option))
            given << QStringLiteral("--") + option;
    // For example, --bank with --all gives "--bank and --all cannot be given together."
    if (given.size() > 1)
        throw UsageError(
            QStringLiteral("%1 cannot be given together.").arg(given.join(QStringLiteral(" and "))));
}

int Command::fail(const QString &text)
{
    TerminalPrompts::tell(text);
    return Failure;
}
