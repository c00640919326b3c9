/*
 * Reads an import command line and appends a file's stations to a frequency database, either
 * through one of the dBase conversions or through the CSV import. The format table maps each
 * accepted name to a conversion entry, with CSV as the one name that has none. readArguments
 * validates the name against that table. runOn looks the entry up again and preloads the prompts
 * so the conversion's file and table questions are answered without asking.
 */
#include "cli/ImportCommand.h"

#include "cli/UsageError.h"
#include "import/CsvImport.h"
#include "import/DatabaseImport.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <optional>

namespace {

// One accepted --format name and the dBase conversion it runs.
struct Format
{
    const char *name;
    std::optional<DatabaseImport::Entry> entry; // none: the CSV import
};

// Their order is the order of the names in the help text and in the error messages.
const Format formats[] = {
    {"probe", DatabaseImport::Entry::Probe}, {"percon", DatabaseImport::Entry::Percon},
    {"frs", DatabaseImport::Entry::Frs},     {"scannerbase", DatabaseImport::Entry::ScannerBase},
    {"grove", DatabaseImport::Entry::Grove}, {"csv", std::nullopt},
};

// For the table above this gives "probe|percon|frs|scannerbase|grove|csv".
QString formatNames()
{
    QStringList names;
    for (const Format &f : formats)
        names << QString::fromLatin1(f.name);
    return names.join(u'|');
}

} // namespace

ImportCommand::ImportCommand()
    : DatabaseCommand(
          QStringLiteral("import"),
          QStringLiteral("Append the stations of a dBase table or a CSV file to a frequency database."))
{
    addArgument(QStringLiteral("FILE"), QStringLiteral("The .dbf table or the CSV file to read."));
    addOption(QCommandLineOption(QStringLiteral("into"),
                                 QStringLiteral("The frequency database to append to."),
                                 QStringLiteral("DATABASE.mdb")));
    addOption(QCommandLineOption(
        QStringLiteral("format"),
        QStringLiteral(
            "What the file holds: %1. A CSV file's layout is recognised; a .dbf file needs its format.")
            .arg(formatNames()),
        QStringLiteral("FORMAT")));
    addOption(tableOption());
}

void ImportCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    request.file = request.path(arguments(parser, 1).first());
    if (!parser.isSet(QStringLiteral("into")))
        throw UsageError(QStringLiteral("--into DATABASE.mdb is missing."));
    request.database = request.path(parser.value(QStringLiteral("into")));
    // The format is lowercased, so --format CSV and --format csv are the same.
    request.format = parser.value(QStringLiteral("format")).toLower();
    request.table = parser.value(QStringLiteral("table"));
    const QString suffix = QFileInfo(request.file).suffix().toLower();
    // With no --format, a .dbf file is refused because its layout can't be recognised; any other
    // file is taken as CSV.
    if (request.format.isEmpty()) {
        if (suffix == QLatin1String("dbf"))
            throw UsageError(
                QStringLiteral("Name the format of a .dbf file with --format %1.").arg(formatNames()));
        request.format = QStringLiteral("csv");
    }
    // The joined names are split back to validate, so every accepted name comes from the one
    // table.
    if (!formatNames().split(u'|').contains(request.format))
        throw UsageError(QStringLiteral("Unknown format \"%1\": use %2.").arg(request.format, formatNames()));
}

int ImportCommand::runOn(const CliRequest &request, CliSession &session) const
{
    if (!openDatabase(session, request.database, request.table))
        return Failure;
    Program &p = session.program();
    std::optional<DatabaseImport::Entry> entry;
    // "csv" matches an entry that holds no value, which leaves `entry` empty and sends the run to
    // CsvImport below.
    for (const Format &f : formats)
        if (request.format == QLatin1String(f.name))
            entry = f.entry;
    bool complete = false;
    if (entry) {
        // The conversion asks for the file and then for its table, as in the window.
        session.prompts().files = QStringList{request.file};
        // The table is answered with the file's complete base name: "/data/fcc.dbf" gives "fcc",
        // and "a.b.dbf" gives "a.b".
        session.prompts().tables = QStringList{QFileInfo(request.file).completeBaseName()};
        complete = DatabaseImport(p.stores(), p.window, p.profile(), p.preferences(), p.options(),
                                  p.prompts(), p.run())
                       .importEntry(*entry);
    } else {
        complete =
            CsvImport(p.stores(), p.window, p.profile(), p.preferences(), p.options(), p.prompts(), p.run())
                .importFile(request.file);
    }
    // Stations appended before the interruption stay in the database.
    if (session.prompts().interrupted())
        return fail(QStringLiteral("Stopped by Ctrl+C: the stations added before it are kept."));
    return complete ? Success : Failure;
}
