/*
 * Reads a NAME.map or NAME.mdb argument into a request. It then creates the store through the
 * window's own create command, feeding the typed name to its name prompt. On success it prints the
 * new store's file path on stdout.
 */
#include "cli/CreateCommand.h"

#include "cli/UsageError.h"
#include "store/ChannelMap.h"
#include "store/FrequencyDatabase.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

CreateCommand::CreateCommand()
    : DatabaseCommand(QStringLiteral("create"),
                      QStringLiteral("Create a channel map or a frequency database in the data directory."))
{
    addArgument(QStringLiteral("NAME"), QStringLiteral("The new file's name: NAME.map or NAME.mdb."),
                QStringLiteral("NAME.map|NAME.mdb"));
    addScannerOption(
        QStringLiteral("The scanner model whose channel count a map gets (by default the active one)."));
}

void CreateCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    // Exactly one argument is taken; none or several is a usage error.
    const QString given = arguments(parser, 1).first();
    const QFileInfo file(given);
    // The suffix is compared in lower case, so "Net.MAP" is accepted as a map.
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("map") && suffix != QLatin1String("mdb"))
        throw UsageError(QStringLiteral("Create NAME.map or NAME.mdb."));
    request.map = suffix == QLatin1String("map");
    // The name as it is typed in the window: the store decides what it may be.
    request.name = given.chopped(4);
}

CliSession::Setup CreateCommand::setup(const CliRequest &request) const
{
    CliSession::Setup s = DatabaseCommand::setup(request);
    // "Another one?" is answered No: one file a command.
    s.assumeYes = false;
    return s;
}

int CreateCommand::runOn(const CliRequest &request, CliSession &session) const
{
    Program &p = session.program();
    // Queues the name as the answer to the create command's name prompt.
    session.prompts().inputs = QStringList{request.name};
    const bool created = request.map ? ChannelMap(p.stores(), p.window, p.profile(), p.preferences(),
                                                  p.options(), p.prompts(), p.run())
                                           .createMap()
                                     : FrequencyDatabase(p.stores(), p.window, p.profile(), p.preferences(),
                                                         p.options(), p.prompts())
                                           .createDatabase();
    // Returns Failure without a message of its own.
    if (!created)
        return Failure;
    // The path is read from the store the create command opened, so it is the name that store
    // settled on.
    const QString path =
        request.map ? p.stores().channelMapSource.DatabaseName() : p.stores().frequencySource.DatabaseName();
    std::fputs((path + u'\n').toLocal8Bit().constData(), stdout);
    return Success;
}
