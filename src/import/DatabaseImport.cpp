/*
 * Appends a vendor's dBase station table to the current table of the open frequency database.
 * importEntry takes the entry's format word and flags from infoOf, lets ImportSource choose the
 * directory and open the chosen table as it is stored, records the format in Stores::ImportFormat
 * and calls convert. convert counts the source, checks the destination and the format's
 * FieldMapping, then runs an AppendWalk. The walk's callbacks step the source, fill each new
 * destination record and report progress. ImportSource::finish closes the import source on every
 * path out of convert.
 */
#include "import/DatabaseImport.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/AppendWalk.h"
#include "import/FieldMapping.h"
#include "import/ImportSource.h"
#include "profile/Preferences.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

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
    // Only the Probe entry passes remember as true, so it alone stores the directory as
    // LastImportPath.
    case DatabaseImport::Entry::Probe: return {"PROBE", "Probe", "PROBE", true};
    case DatabaseImport::Entry::Percon: return {"PERCON", "PERCON", "PERCON", false};
    case DatabaseImport::Entry::Frs: return {"FRS", "FRS", "FRS", false};
    case DatabaseImport::Entry::Grove: return {"GROVE", "Grove", "Grove", false};
    // ScannerBase tables use the PERCON mapping but are named ScannerBase in both messages.
    case DatabaseImport::Entry::ScannerBase: return {"PERCON", "ScannerBase", "ScannerBase", false};
    }
    // This is reached only for a value outside the enum. The empty format then finds no mapping in
    // convert, which shows "Unknown Source Type".
    return {"", "", "", false};
}

} // namespace

DatabaseImport::DatabaseImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                               Preferences &preferences, Options &options, UserPrompts &prompts,
                               RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool DatabaseImport::importEntry(Entry entry)
{
    const EntryInfo info = infoOf(entry);
    const QString directory = ImportSource::chooseDirectory(m_profile, m_preferences, m_options, m_prompts,
                                                            QString::fromLatin1(info.name), info.remember);
    if (directory.isEmpty())
        return false;
    try {
        // The record source is the chosen table name unchanged, so the whole table opens without a
        // SELECT.
        ImportSource::open(m_stores, m_prompts, directory, [](const QString &table) { return table; });
    } catch (const RunError &e) {
        // The partly opened source is closed so that no table is left open for the next import.
        m_stores.importSource.Close();
        ImportSource::askAboutLoadError(m_prompts, e, QString::fromLatin1(info.loadName));
        return false;
    }
    m_stores.ImportFormat = QString::fromLatin1(info.format);
    return convert();
}

bool DatabaseImport::destinationReady(const Stores &stores, const Preferences &preferences)
{
    const QString database = stores.frequencySource.DatabaseName();
    // The default database under InstallPath is refused in any letter case: with InstallPath
    // "/app/", "/app/DEFAULT.MDB" is refused too.
    return !database.isEmpty() && stores.frequencySource.hasRecordset() &&
           database.compare(preferences.InstallPath + QStringLiteral("default.mdb"), Qt::CaseInsensitive) !=
               0;
}

QString DatabaseImport::destinationMessage()
{
    return QStringLiteral("You must first create or open a Destination Database");
}

bool DatabaseImport::convert()
{
    UserPrompts &prompts = m_prompts;
    std::optional<RunError> failure;
    AppendWalk::Outcome outcome = AppendWalk::Outcome::Failed;
    try {
        RecordSet &source = m_stores.importSource.Recordset();
        QString countLine;
        // The count comes before the destination check, so the status window is already shown when
        // a refusal closes it through finish.
        const int total = ImportSource::showCount(m_prompts, source, &countLine);
        if (m_stores.importSource.DatabaseName().isEmpty() || !destinationReady(m_stores, m_preferences)) {
            prompts.show(destinationMessage());
            ImportSource::finish(m_stores, m_prompts);
            return false;
        }
        // The mapping is chosen by the format word stored by importEntry.
        const std::optional<FieldMapping> mapping = FieldMapping::forFormat(m_stores.ImportFormat);
        if (!mapping) {
            prompts.show(QStringLiteral("Unknown Source Type"));
            ImportSource::finish(m_stores, m_prompts);
            return false;
        }
        // Only a PROBE import moves the destination to its last record after each addition.
        const bool probe = m_stores.ImportFormat == QLatin1String("PROBE");
        if (total > 0)
            source.MoveFirst();
        // first keeps the walk's first step on the record MoveFirst chose; each later step
        // advances the source by one.
        bool first = true;
        AppendWalk walk(m_stores, m_window, m_prompts, m_run);
        outcome = walk.run({
            .next =
                [&] {
                    if (!first)
                        source.MoveNext();
                    first = false;
                    return source.isEOF() ? AppendWalk::Step::End : AppendWalk::Step::Record;
                },
            .fill = [&](RecordSet &destination) { mapping->apply(source, destination); },
            .added =
                [probe](RecordSet &destination) {
                    if (probe)
                        destination.MoveLast();
                },
            .status = [&](int done) { prompts.conversionStatus(countLine, done, total); },
        });
        // A failure that the walk caught and kept is handled like one thrown inside this try.
        failure = walk.failure();
    } catch (const RunError &e) {
        failure = e;
    }
    // The pointer is normal again before the outcome is told.
    if (failure) {
        ImportSource::askAboutConvertError(m_prompts, *failure, m_stores.ImportFormat);
    } else if (outcome == AppendWalk::Outcome::Complete) {
        prompts.beep();
        prompts.show(ImportSource::conversionCompleteMessage());
    }
    ImportSource::finish(m_stores, m_prompts);
    // Even when the walk reports Complete, a recorded failure makes the result false.
    return outcome == AppendWalk::Outcome::Complete && !failure;
}
