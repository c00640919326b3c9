/*
 * Writes the records of the open frequency database to a Dialoom CSV file. exportEntry checks that
 * a database and record set are open, proposes a .csv name beside the database and passes the
 * chosen path to exportFile, which repeats the check because it can also be called directly.
 * exportFile holds a CommandLock while it walks the records by position and builds a map of the
 * station fields the record set has. It writes each map through DialoomCsvWriter into a QSaveFile,
 * so the target is replaced only on commit. Status and Esc are checked every EventStride records
 * and at the last one.
 */
#include "import/DatabaseCsvExport.h"

#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "csv/DialoomCsvWriter.h"
#include "csv/StationFields.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/CsvCommands.h"
#include "import/ImportSource.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QVariantMap>
#include <vector>

namespace {

const QString title = QStringLiteral("Export to CSV");

} // namespace

DatabaseCsvExport::DatabaseCsvExport(Stores &stores, MainWindowModel &window, UserPrompts &prompts,
                                     RunState &run)
    : m_stores(stores), m_window(window), m_prompts(prompts), m_run(run)
{}

QString DatabaseCsvExport::noDatabaseMessage()
{
    return QStringLiteral("You must first create or open a Frequency Database");
}

bool DatabaseCsvExport::exportEntry()
{
    const DataSource &data = m_stores.frequencySource;
    if (data.DatabaseName().isEmpty() || !data.hasRecordset()) {
        m_prompts.show(noDatabaseMessage(), title, UserPrompts::Icon::Exclamation);
        return false;
    }
    // completeBaseName keeps everything but the last suffix, so a database at /data/scan.mdb
    // proposes /data/scan.csv.
    const QFileInfo database(data.DatabaseName());
    const QString path = m_prompts.chooseSaveFile(QStringLiteral("CSV Files (*.csv)|*.csv"),
                                                  database.absolutePath() + u'/' +
                                                      database.completeBaseName() + QStringLiteral(".csv"));
    if (path.isEmpty())
        return false;
    return exportFile(path);
}

bool DatabaseCsvExport::exportFile(const QString &path)
{
    DataSource &data = m_stores.frequencySource;
    if (data.DatabaseName().isEmpty() || !data.hasRecordset()) {
        m_prompts.show(noDatabaseMessage(), title, UserPrompts::Icon::Exclamation);
        return false;
    }
    // When CsvCommands::mayWrite refuses the path, the export stops before any file is opened.
    if (!CsvCommands::mayWrite(m_prompts, path, title))
        return false;
    enum class Outcome { Written, Escaped, Failed };
    // The outcome stays Failed unless the walk ends in commit or Esc, so a RunError thrown inside
    // the try leaves no committed file and shows no success message.
    Outcome outcome = Outcome::Failed;
    // The records go to a file beside the target that replaces it only once whole.
    QSaveFile file(path);
    int done = 0;
    bool writeFailed = false;
    try {
        RecordSet &records = data.Recordset();
        const int total = records.RecordCount();
        const QString countLine = ImportSource::countLine(total);
        m_prompts.conversionStatus(countLine, 0, total);
        // The walk lets events run: nothing else may start meanwhile.
        const CommandLock lock(m_window, m_prompts);
        m_prompts.processEvents();
        m_run.EscPressed = false;
        // Each ordinal is looked up once by name. A field the record set lacks gets a negative
        // ordinal and is left out of every station map.
        std::vector<std::pair<QString, int>> ordinals;
        for (const FieldDef &field : stationFields())
            ordinals.emplace_back(field.name, records.fieldOrdinal(field.name));

        // Unbuffered: each line's write is checked; buffered, a short write at
        // the final flush went unnoticed and a cut file was committed.
        bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        DialoomCsvWriter writer(file);
        ok = ok && writer.writeHeader();
        // done counts the records written and is also the row that valueAt reads, so rows 0 to
        // total-1 are read in order.
        while (ok && done < total) {
            QVariantMap station;
            for (const auto &[name, ordinal] : ordinals)
                if (ordinal >= 0)
                    station.insert(name, records.valueAt(done, ordinal));
            ok = writer.writeStation(station);
            ++done;
            // With EventStride 128 and 300 records, the status is updated and events run at 128,
            // 256 and 300.
            if (done % EventStride == 0 || done == total) {
                m_prompts.conversionStatus(countLine, done, total);
                m_prompts.processEvents();
            }
            // Esc counts only while records remain. If Esc is pressed during the final event pass,
            // the finished file is still committed.
            if (m_run.EscPressed && done < total) {
                outcome = Outcome::Escaped;
                break;
            }
        }
        if (outcome == Outcome::Escaped) {
            // cancelWriting discards the temporary file, so any earlier file at path is left as it
            // was.
            file.cancelWriting();
            m_prompts.beep();
        } else if (ok && file.commit()) {
            outcome = Outcome::Written;
        } else {
            writeFailed = true;
        }
    } catch (const RunError &e) {
        m_prompts.show(QStringLiteral("The database could not be read: %1").arg(e.description()), title,
                       UserPrompts::Icon::Critical);
    }
    // The pointer is normal again before the outcome is told.
    if (writeFailed)
        CsvCommands::tellWriteFailure(m_prompts, file, title);
    // The count shown is done, which equals total when the file was written.
    if (outcome == Outcome::Written) {
        m_prompts.beep();
        m_prompts.show(QStringLiteral("%1 Records Exported").arg(done), title);
    }
    // The status window is closed on every path after the database check, including Esc and a
    // RunError.
    m_prompts.closeConversionStatus();
    return outcome == Outcome::Written;
}
