/*
 * Is the shared base of the commands that start a session and open stores. read() runs the
 * subclass's readArguments() and then reads --yes and, when it was added, --scanner. run() turns
 * the request into a Setup, starts the session and hands it to runOn(), stopping with Failure when
 * start-up fails. The open helpers queue the file and table as answers for the window's open
 * commands.
 */
#include "cli/DatabaseCommand.h"

#include "store/ChannelMap.h"
#include "store/FrequencyDatabase.h"

#include <QCommandLineParser>

DatabaseCommand::DatabaseCommand(QString name, QString description)
    : Command(std::move(name), std::move(description))
{
    // Every database command accepts --yes.
    addOption(yesOption());
}

QCommandLineOption DatabaseCommand::yesOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("y"), QStringLiteral("yes")},
                              QStringLiteral("Answer Yes to every question."));
}

QCommandLineOption DatabaseCommand::tableOption()
{
    return QCommandLineOption(
        QStringLiteral("table"),
        QStringLiteral("The table of the frequency database (needed when it has several)."),
        QStringLiteral("TABLE"));
}

void DatabaseCommand::addScannerOption(const QString &description)
{
    addOption(QCommandLineOption(QStringLiteral("scanner"), description, QStringLiteral("MODEL")));
    // Records that --scanner exists, because read() must ask the parser only for options it was
    // given.
    m_scannerOption = true;
}

void DatabaseCommand::read(const QCommandLineParser &parser, CliRequest &request) const
{
    readArguments(parser, request);
    request.yes = parser.isSet(QStringLiteral("yes"));
    if (m_scannerOption)
        request.scanner = parser.value(QStringLiteral("scanner"));
}

CliSession::Setup DatabaseCommand::setup(const CliRequest &request) const
{
    // By default no port device is set and no port is opened.
    CliSession::Setup s;
    s.assumeYes = request.yes;
    s.model = request.scanner;
    return s;
}

int DatabaseCommand::run(const CliRequest &request) const
{
    CliSession session(setup(request));
    if (!session.start())
        return Failure;
    return runOn(request, session);
}

bool DatabaseCommand::openDatabase(CliSession &session, const QString &path, const QString &table)
{
    Program &p = session.program();
    // Queues the path as the answer to the file prompt of the open command.
    session.prompts().files = QStringList{path};
    // With no table, nothing is queued and the database's own single table is used.
    session.prompts().tables = table.isEmpty() ? QStringList() : QStringList{table};
    FrequencyDatabase database(p.stores(), p.window, p.profile(), p.preferences(), p.options(), p.prompts());
    return database.openDatabase();
}

bool DatabaseCommand::openMap(CliSession &session, const QString &path)
{
    Program &p = session.program();
    session.prompts().files = QStringList{path};
    ChannelMap map(p.stores(), p.window, p.profile(), p.preferences(), p.options(), p.prompts(), p.run());
    return map.openMap();
}
