/*
 * Reads the export command line into a request, opens the map or the database through the session,
 * then hands one write function either an output path or stdout. readArguments picks map or
 * database from the file's suffix and records the bank and the output. runOn builds the writer as
 * a closure over the program's stores, window and profile, and toStdout can wrap any such writer.
 * A Ctrl+C seen after writing overrides whatever the writer reported.
 */
#include "cli/ExportCommand.h"

#include "cli/UsageError.h"
#include "import/ChannelMapCsvExport.h"
#include "import/DatabaseCsvExport.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

ExportCommand::ExportCommand()
    : DatabaseCommand(
          QStringLiteral("export"),
          QStringLiteral("Write a channel map as CHIRP CSV, or a frequency database as Dialoom CSV."))
{
    addArgument(QStringLiteral("FILE"),
                QStringLiteral("The channel map (.map) or frequency database (.mdb)."),
                QStringLiteral("MAP.map|DATABASE.mdb"));
    addOption(QCommandLineOption(QStringLiteral("bank"),
                                 QStringLiteral("Only this bank of the map (1 is the first)."),
                                 QStringLiteral("N")));
    addOption(QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                 QStringLiteral("The CSV file to write; stdout when none is given."),
                                 QStringLiteral("FILE.csv")));
    addOption(tableOption());
    addScannerOption(QStringLiteral("The scanner model whose banks a map has (by default the active one)."));
}

// The suffix is compared in lower case, so "Area.MAP" counts as a map; any other suffix throws
// UsageError before anything is opened.
void ExportCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    request.file = request.path(arguments(parser, 1).first());
    const QString suffix = QFileInfo(request.file).suffix().toLower();
    if (suffix != QLatin1String("map") && suffix != QLatin1String("mdb"))
        throw UsageError(QStringLiteral("Export a channel map (.map) or a frequency database (.mdb)."));
    request.map = suffix == QLatin1String("map");
    request.bank = positiveNumber(parser, QStringLiteral("bank"));
    // A bank only has meaning inside a map, so --bank with a .mdb is refused here rather than
    // ignored later.
    if (request.bank && !request.map)
        throw UsageError(QStringLiteral("--bank is for a channel map."));
    // An empty output is the signal runOn uses to write to stdout.
    request.output = parser.isSet(QStringLiteral("output"))
                         ? request.path(parser.value(QStringLiteral("output")))
                         : QString();
    request.table = parser.value(QStringLiteral("table"));
}

// The temporary directory is removed when `dir` goes out of scope, so the file lives only for this
// call.
bool ExportCommand::toStdout(const std::function<bool(const QString &path)> &write)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    // `write` is not called at all when the temporary directory could not be made.
    if (!dir.isValid() || !write(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // This succeeds only when every byte went out and the flush worked, so a closed pipe gives
    // false.
    return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) &&
           std::fflush(stdout) == 0;
}

int ExportCommand::runOn(const CliRequest &request, CliSession &session) const
{
    Program &p = session.program();
    std::function<bool(const QString &)> write;
    const std::optional<int> bank = request.bank;
    if (request.map) {
        if (!openMap(session, request.file))
            return Failure;
        const int banks = p.profile().NumberOfBanks;
        // The bank count is known only once the map is open with its scanner's profile, so the
        // range check waits until then.
        if (bank && *bank > banks)
            return fail(
                QStringLiteral("The scanner %1 has %2 banks.").arg(p.profile().ActiveScanner).arg(banks));
        // Banks are numbered from 1 on the command line and from 0 here: --bank 3 gives first =
        // last = 2, one bank, while no --bank gives 0 to banks - 1.
        const int first = bank ? *bank - 1 : 0;
        const int last = bank ? *bank - 1 : banks - 1;
        // The closure holds `p` by reference, which works because it is called before runOn
        // returns.
        write = [&p, first, last](const QString &path) {
            return ChannelMapCsvExport(p.stores(), p.window, p.profile(), p.prompts())
                .exportFile(path, first, last);
        };
    } else {
        if (!openDatabase(session, request.file, request.table))
            return Failure;
        write = [&p](const QString &path) {
            return DatabaseCsvExport(p.stores(), p.window, p.prompts(), p.run()).exportFile(path);
        };
    }
    const bool written = request.output.isEmpty() ? toStdout(write) : write(request.output);
    // This is checked after writing, so an interrupted export fails even when the writer returned
    // true.
    if (session.prompts().interrupted())
        return fail(QStringLiteral("Stopped by Ctrl+C: nothing was written."));
    return written ? Success : Failure;
}
