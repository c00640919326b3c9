#include "cli/DatabaseCommand.h"

#include "store/ChannelMap.h"
#include "store/FrequencyDatabase.h"

#include <QCommandLineParser>

DatabaseCommand::DatabaseCommand(QString name, QString description)
    : Command(std::move(name), std::move(description))
{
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
    m_scannerOption = true;
}

CliSession::Setup DatabaseCommand::setup(const QCommandLineParser &parser) const
{
    CliSession::Setup s;
    s.assumeYes = parser.isSet(QStringLiteral("yes"));
    if (m_scannerOption)
        s.model = parser.value(QStringLiteral("scanner"));
    return s;
}

int DatabaseCommand::run(const QCommandLineParser &parser)
{
    readArguments(parser);
    CliSession session(setup(parser));
    if (!session.start())
        return Failure;
    return runOn(parser, session);
}

bool DatabaseCommand::openDatabase(CliSession &session, const QString &path, const QString &table)
{
    Program &p = session.program();
    session.prompts().files = QStringList{path};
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
