#include "import/DatabaseImport.h"

#include "app/Program.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/FieldMapping.h"
#include "import/ImportSource.h"
#include "import/WriteBatch.h"
#include "store/CommandLock.h"

#include <optional>

namespace {

struct EntryInfo
{
    const char *format;   // ImportFormat
    const char *name;     // in the refusal of a wrong extension
    const char *loadName; // in the load-error question
    bool remember;        // keeps the directory as LastImportPath
};

EntryInfo infoOf(DatabaseImport::Entry entry)
{
    switch (entry) {
    case DatabaseImport::Entry::Probe: return {"PROBE", "Probe", "PROBE", true};
    case DatabaseImport::Entry::Percon: return {"PERCON", "PERCON", "PERCON", false};
    case DatabaseImport::Entry::Frs: return {"FRS", "FRS", "FRS", false};
    case DatabaseImport::Entry::Grove: return {"GROVE", "Grove", "Grove", false};
    case DatabaseImport::Entry::ScannerBase: return {"PERCON", "ScannerBase", "ScannerBase", false};
    }
    return {"", "", "", false};
}

enum class Outcome { Complete, Escaped, Failed };

} // namespace

DatabaseImport::DatabaseImport(Program &program) : m_program(program) {}

bool DatabaseImport::importEntry(Entry entry)
{
    Program &p = m_program;
    const EntryInfo info = infoOf(entry);
    const QString directory = ImportSource::chooseDirectory(p, QString::fromLatin1(info.name), info.remember);
    if (directory.isEmpty())
        return false;
    try {
        ImportSource::open(p, directory, [](const QString &table) { return table; });
    } catch (const RunError &e) {
        p.stores().importSource.Close();
        ImportSource::askAboutLoadError(p, e, QString::fromLatin1(info.loadName));
        return false;
    }
    p.stores().ImportFormat = QString::fromLatin1(info.format);
    return convert();
}

bool DatabaseImport::destinationReady() const
{
    const Program &p = m_program;
    const QString database = p.stores().frequencySource.DatabaseName();
    return !p.stores().importSource.DatabaseName().isEmpty() && !database.isEmpty() &&
           p.stores().frequencySource.hasRecordset() &&
           database.compare(p.preferences().InstallPath + QStringLiteral("default.mdb"),
                            Qt::CaseInsensitive) != 0;
}

bool DatabaseImport::convert()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    Outcome outcome = Outcome::Failed;
    std::optional<RunError> failure;
    QString countLine;
    try {
        RecordSet &source = p.stores().importSource.Recordset();
        const int total = ImportSource::showCount(p, source, &countLine);
        if (!destinationReady()) {
            prompts.show(QStringLiteral("You must first create or open a Destination Database"));
            ImportSource::finish(p);
            return false;
        }
        const std::optional<FieldMapping> mapping = FieldMapping::forFormat(p.stores().ImportFormat);
        if (!mapping) {
            prompts.show(QStringLiteral("Unknown Source Type"));
            ImportSource::finish(p);
            return false;
        }
        // The walk lets events run: nothing else may start meanwhile.
        const CommandLock lock(p);
        prompts.processEvents();
        p.run().EscPressed = false;

        const bool probe = p.stores().ImportFormat == QLatin1String("PROBE");
        RecordSet &destination = p.stores().frequencySource.Recordset();
        if (total > 0)
            source.MoveFirst();
        // One transaction for the walk: a commit waits for the disk, which would
        // hold up the window; what was added is committed however the walk ends.
        WriteBatch batch(p.stores().frequencySource);
        int done = 0;
        try {
            for (;;) {
                if (source.IsEOF()) {
                    outcome = Outcome::Complete;
                    break;
                }
                if (destination.RecordCount() > 0)
                    destination.MoveLast();
                destination.AddNew();
                try {
                    mapping->apply(source, destination);
                    destination.Update();
                } catch (const RunError &) {
                    destination.CancelUpdate();
                    throw;
                }
                ++done;
                source.MoveNext();
                if (probe)
                    destination.MoveLast();
                if (done % EventStride == 0 || source.IsEOF()) {
                    prompts.conversionStatus(countLine, done, total);
                    prompts.processEvents();
                }
                if (p.run().EscPressed) {
                    outcome = Outcome::Escaped;
                    break;
                }
            }
            if (destination.RecordCount() > 0)
                destination.MoveFirst();
            // Esc has taken effect; what was added is then made durable.
            if (outcome == Outcome::Escaped)
                prompts.beep();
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
        p.window.notify();
    } catch (const RunError &e) {
        failure = e;
    }
    // The pointer is normal again before the outcome is told.
    if (failure) {
        ImportSource::askAboutConvertError(p, *failure);
    } else if (outcome == Outcome::Complete) {
        prompts.beep();
        prompts.show(ImportSource::conversionCompleteMessage());
    }
    ImportSource::finish(p);
    return outcome == Outcome::Complete && !failure;
}
