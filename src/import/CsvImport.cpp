/*
 * Appends the rows of a CSV station file to the open frequency database. importFile checks that
 * the destination is ready and not being edited, then opens the file and the reader. It hands
 * AppendWalk a Source whose callbacks stream records from the reader: next reads a record, fill
 * writes its fields into the new row, and status updates the progress bar. The walk's outcome
 * chooses the closing message.
 */
#include "import/CsvImport.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "csv/CsvStationReader.h"
#include "db/RecordSet.h"
#include "import/AppendWalk.h"
#include "import/CsvCommands.h"
#include "import/DatabaseImport.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/Stores.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <climits>

namespace {

const QString title = QStringLiteral("CSV Import");

// One row reads "1 Row to import."; any other count, zero included, uses "Rows".
QString rowsLine(qint64 rows)
{
    return QString::number(rows) +
           (rows == 1 ? QStringLiteral(" Row to import.") : QStringLiteral(" Rows to import."));
}

} // namespace

CsvImport::CsvImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                     Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool CsvImport::importEntry()
{
    const QString file = CsvCommands::chooseFileToRead(m_profile, m_preferences, m_options, m_prompts);
    return !file.isEmpty() && importFile(file);
}

bool CsvImport::importFile(const QString &path)
{
    // Not while the edit panel works on the table.
    if (!DatabaseImport::destinationReady(m_stores, m_preferences) || m_stores.editingDatabase()) {
        m_prompts.show(DatabaseImport::destinationMessage());
        return false;
    }
    QFile file(path);
    if (!CsvCommands::openToRead(file, m_prompts, title))
        return false;
    CsvStationReader reader(file);
    // The file opened, but the reader could not start on it.
    if (!reader.open()) {
        m_prompts.show(reader.errorString(), title, UserPrompts::Icon::Critical);
        return false;
    }
    // Rows stream from the file into the table; a file that cannot be read to
    // its end is rolled back whole.
    const qint64 rows = std::max<qint64>(0, reader.rowsInFile());
    const QString countLine = rowsLine(rows);
    m_prompts.conversionStatus(countLine, 0, int(std::min<qint64>(rows, INT_MAX)));

    // next fills this record and fill reads it, so each fill works on the row the preceding next
    // read.
    CsvRecord record;
    // A cache of field name to destination ordinal that keeps negative ordinals too, so a missing
    // field is looked up only once.
    QList<std::pair<QString, int>> ordinals;
    AppendWalk walk(m_stores, m_window, m_prompts, m_run);
    const AppendWalk::Outcome outcome = walk.run({
        .next =
            [&] {
                if (reader.next(record)) {
                    // A Dialoom file numbers its channels; the table numbers its own rows.
                    record.fields.remove(QStringLiteral("Channel"));
                    return AppendWalk::Step::Record;
                }
                // A reader with no error has reached the end of the file. With an error, the walk
                // rolls back everything it added.
                return reader.errorString().isEmpty() ? AppendWalk::Step::End : AppendWalk::Step::Unreadable;
            },
        .fill =
            [&](RecordSet &destination) {
                for (auto field = record.fields.cbegin(); field != record.fields.cend(); ++field) {
                    // Every row names the same few fields: each is looked up once.
                    const QString &name = field.key();
                    auto known = std::find_if(ordinals.cbegin(), ordinals.cend(),
                                              [&name](const auto &entry) { return entry.first == name; });
                    if (known == ordinals.cend())
                        known = ordinals.insert(ordinals.cend(), {name, destination.fieldOrdinal(name)});
                    if (known->second >= 0)
                        destination.setField(known->second, field.value());
                    else
                        destination.setField(name, field.value()); // says which field is missing
                }
            },
        .added = {},
        .status =
            [&](int) {
                // The count is an estimate until the end; the bar never runs past it.
                const qint64 read = reader.rowsRead();
                // The bar's total is the larger of the estimate and the rows read. With an
                // estimate of 100 and 120 rows read, it shows 120 of 120.
                m_prompts.conversionStatus(countLine, int(std::min<qint64>(read, INT_MAX)),
                                           int(std::min<qint64>(std::max(read, rows), INT_MAX)));
            },
    });
    // The pointer is normal again before the outcome is told.
    switch (outcome) {
    case AppendWalk::Outcome::Failed:
        // A Failed walk always carries the error that ended it.
        askAboutError(
            m_prompts, *walk.failure(),
            QStringLiteral(
                "The import stopped at a station the database could not take; the %1 records before it were kept. Do you want to know more about this error?")
                .arg(walk.added()),
            title, UserPrompts::Icon::Critical);
        break;
    case AppendWalk::Outcome::Unreadable:
        // The walk has already rolled back the rows it added.
        m_prompts.show(reader.errorString() + QStringLiteral("\nNothing was imported."), title,
                       UserPrompts::Icon::Critical);
        break;
    case AppendWalk::Outcome::Complete:
        m_prompts.beep();
        m_prompts.show(CsvCommands::report(QStringLiteral("%1 Records Imported"),
                                           QStringLiteral("%1 Records Imported, %2 Rows Skipped"),
                                           walk.added(), reader.skippedCount(),
                                           CsvCommands::lineReasons(reader.skippedRows())),
                       title);
        break;
    // The walk has beeped already, and no message follows.
    case AppendWalk::Outcome::Escaped: break;
    }
    m_prompts.closeConversionStatus();
    // True only when the file was read to its end.
    return outcome == AppendWalk::Outcome::Complete;
}
