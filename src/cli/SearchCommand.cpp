/*
 * Prints the stations a search finds in a frequency database, either as an aligned text table or
 * as the database's CSV export on stdout. runOn opens the database, applies the search options,
 * prints the count the search reported, and then picks the output. The table is built from the
 * record set the search left behind, with fixed columns whose widths come from the widest cell.
 */
#include "cli/SearchCommand.h"

#include "cli/ExportCommand.h"
#include "db/RecordSet.h"
#include "import/DatabaseCsvExport.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The fields of the table, in the grid's order.
const char *const tableFields[] = {"Frequency", "DBA_Name", "City", "County", "State", "Radio_Stat"};

// Each column starts with its field name as its header cell. A field the table doesn't have gets
// an ordinal below 0 and empty cells, so its header still prints.
void printTable(RecordSet &stations)
{
    std::vector<int> ordinals;
    std::vector<QStringList> columns;
    for (const char *field : tableFields) {
        ordinals.push_back(stations.fieldOrdinal(QLatin1String(field)));
        columns.push_back({QLatin1String(field)});
    }
    const int count = stations.RecordCount();
    for (int row = 0; row < count; ++row)
        for (size_t c = 0; c < ordinals.size(); ++c)
            columns[c] << (ordinals[c] >= 0 ? stations.valueAt(row, ordinals[c]).toString().trimmed()
                                            : QString());
    // The widths include the header, so "Frequency" sets the minimum width of its column at 9.
    std::vector<qsizetype> widths;
    for (const QStringList &column : columns) {
        qsizetype width = 0;
        for (const QString &cell : column)
            width = std::max(width, cell.size());
        widths.push_back(width);
    }
    // Row 0 is the header, so there are count + 1 rows to print.
    for (int row = 0; row <= count; ++row) {
        QString line;
        for (size_t c = 0; c < columns.size(); ++c) {
            const QString &cell = columns[c].at(row);
            // All columns but the last are padded to their width plus two spaces; the trim then
            // drops the padding left by empty cells at the end of a line.
            line += c + 1 < columns.size() ? cell.leftJustified(widths[c] + 2) : cell;
        }
        std::fputs((line.trimmed() + u'\n').toLocal8Bit().constData(), stdout);
    }
}

} // namespace

SearchCommand::SearchCommand()
    : DatabaseCommand(QStringLiteral("search"),
                      QStringLiteral("Print the stations of a frequency database that a search finds."))
{
    addArgument(QStringLiteral("DATABASE.mdb"), QStringLiteral("The frequency database to search."));
    for (const QCommandLineOption &option : SearchOptions::options())
        addOption(option);
    addOption(
        QCommandLineOption(QStringLiteral("csv"),
                           QStringLiteral("Print CSV with a header row, every field, instead of a table.")));
    addOption(tableOption());
}

void SearchCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    request.file = request.path(arguments(parser, 1).first());
    request.search.read(parser);
    request.csv = parser.isSet(QStringLiteral("csv"));
    request.table = parser.value(QStringLiteral("table"));
}

int SearchCommand::runOn(const CliRequest &request, CliSession &session) const
{
    const SearchOptions &search = request.search;
    if (!openDatabase(session, request.file, request.table) || !search.apply(session))
        return Failure;
    Program &p = session.program();
    if (!search.countText().isEmpty())
        TerminalPrompts::tell(search.countText());
    // The CSV output reuses the database export through a temporary file, so its fields and header
    // match what "Export to CSV" writes.
    if (request.csv) {
        const bool written = ExportCommand::toStdout([&p](const QString &path) {
            return DatabaseCsvExport(p.stores(), p.window, p.prompts(), p.run()).exportFile(path);
        });
        return written ? Success : Failure;
    }
    printTable(p.stores().frequencySource.Recordset());
    return Success;
}
