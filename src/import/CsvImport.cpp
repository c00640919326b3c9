#include "import/CsvImport.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "csv/CsvStationReader.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/DatabaseImport.h"
#include "import/ImportSource.h"
#include "import/WriteBatch.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <optional>

namespace {

const QString title = QStringLiteral("CSV Import");

enum class Outcome { Complete, Escaped, Failed };

QString report(int imported, const QList<CsvSkippedRow> &skipped)
{
    if (skipped.isEmpty())
        return QStringLiteral("%1 Records Imported").arg(imported);
    QString text = QStringLiteral("%1 Records Imported, %2 Rows Skipped").arg(imported).arg(skipped.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(skipped.size(), CsvImport::ListedSkips); ++i)
        text += QStringLiteral("\nLine %1: %2").arg(QString::number(skipped[i].line), skipped[i].reason);
    return text;
}

} // namespace

CsvImport::CsvImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                     Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool CsvImport::importEntry()
{
    m_preferences.LastImportPath = m_options.lastImportPath.get(m_profile.DatabasePath);
    const QString file =
        m_prompts.chooseFile(QStringLiteral("CSV Files (*.csv)|*.csv"), m_preferences.LastImportPath);
    if (file.isEmpty())
        return false;
    const qsizetype slash = file.lastIndexOf(u'/');
    const QString directory = slash > 0 ? file.left(slash) : QStringLiteral("/");
    m_preferences.LastImportPath = directory;
    m_options.lastImportPath.set(directory);
    return importFile(file);
}

bool CsvImport::importFile(const QString &path)
{
    // Not while the edit panel works on the table.
    if (!DatabaseImport::destinationReady(m_stores, m_preferences) || m_stores.editingDatabase()) {
        m_prompts.show(DatabaseImport::destinationMessage());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.show(QStringLiteral("The file could not be opened: %1").arg(file.errorString()), title,
                       UserPrompts::Icon::Critical);
        return false;
    }
    // The whole file is read before anything is written: a file that fails
    // half-way adds nothing, and the status window knows the count.
    CsvStationReader reader(file);
    QList<CsvRecord> records;
    if (reader.open()) {
        CsvRecord record;
        while (reader.next(record)) {
            // A Dialoom file numbers its channels; the table numbers its own rows.
            record.fields.remove(QStringLiteral("Channel"));
            records.append(std::move(record));
        }
    }
    if (!reader.errorString().isEmpty()) {
        m_prompts.show(reader.errorString(), title, UserPrompts::Icon::Critical);
        return false;
    }
    file.close();

    const int total = int(records.size());
    const QString countLine = ImportSource::countLine(total);
    m_prompts.conversionStatus(countLine, 0, total);

    Outcome outcome = Outcome::Failed;
    std::optional<RunError> failure;
    int done = 0;
    try {
        // The walk lets events run: nothing else may start meanwhile.
        const CommandLock lock(m_window, m_prompts);
        m_prompts.processEvents();
        m_run.EscPressed = false;

        RecordSet &destination = m_stores.frequencySource.Recordset();
        // One transaction for the walk, committed however it ends.
        WriteBatch batch(m_stores.frequencySource);
        try {
            outcome = Outcome::Complete;
            for (const CsvRecord &record : std::as_const(records)) {
                if (destination.RecordCount() > 0)
                    destination.MoveLast();
                destination.AddNew();
                try {
                    for (auto field = record.fields.cbegin(); field != record.fields.cend(); ++field)
                        destination.setField(field.key(), field.value());
                    destination.Update();
                } catch (const RunError &) {
                    destination.cancelUpdate();
                    throw;
                }
                ++done;
                if (done % EventStride == 0 || done == total) {
                    m_prompts.conversionStatus(countLine, done, total);
                    m_prompts.processEvents();
                }
                if (m_run.EscPressed && done < total) {
                    outcome = Outcome::Escaped;
                    break;
                }
            }
            if (destination.RecordCount() > 0)
                destination.MoveFirst();
            if (outcome == Outcome::Escaped)
                m_prompts.beep();
            batch.commit();
        } catch (const RunError &e) {
            failure = e;
            outcome = Outcome::Failed;
            // What was added before the failure is kept.
            try {
                batch.commit();
            } catch (const RunError &) {
            }
        }
        // The grid shows the added rows.
        Q_EMIT m_stores.frequencyDatabaseChanged();
    } catch (const RunError &e) {
        failure = e;
        outcome = Outcome::Failed;
    }
    // The pointer is normal again before the outcome is told.
    if (failure) {
        askAboutError(
            m_prompts, *failure,
            QStringLiteral(
                "The import stopped at a station the database could not take; the %1 records before it were kept. Do you want to know more about this error?")
                .arg(done),
            title, UserPrompts::Icon::Critical);
    } else if (outcome == Outcome::Complete) {
        m_prompts.beep();
        m_prompts.show(report(done, reader.skippedRows()), title);
    }
    m_prompts.closeConversionStatus();
    return outcome == Outcome::Complete;
}
