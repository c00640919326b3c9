/*
 * Connects the profile file's readers and writer to the running program. Each method builds a
 * ProfileFile over the program's profile, preferences and prompts, calls one reader or the writer,
 * and then refreshes the window, control panel or mode-defaults editor it fed. RereadAndSave
 * chains ReadKeyboardMap, ReadModeRanges and SaveProfile. OpenDefaultDatabases checks that the
 * delivered default.mdb and default.map exist and reads the databases section. It then opens the
 * frequency database and the channel map, falls back to a delivered file when a stored one fails,
 * and records the outcome in the options.
 */
#include "app/ActiveProfile.h"

#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "store/FrequencyDatabase.h"

#include <QFileInfo>

#include <functional>
#include <initializer_list>

namespace {

// Runs the steps of opening one default store. At the first failure the
// store is replaced by the delivered default and the failed step runs again,
// once: a second failure goes to the caller.
void runWithFallback(std::initializer_list<std::function<void()>> steps, bool mayFallBack,
                     const std::function<void()> &fallBack)
{
    // fellBack starts true when falling back is not allowed, so the first failure is rethrown at
    // once. Otherwise it turns true at the first failure, so fallBack runs at most once per call.
    bool fellBack = !mayFallBack;
    for (const auto &step : steps) {
        try {
            step();
        } catch (const RunError &) {
            if (fellBack)
                throw;
            fellBack = true;
            // Steps that already passed are not repeated: only the failed step runs again, and
            // later steps continue after it. Example: Refresh succeeds and moveFirst throws, so
            // fallBack swaps the store, moveFirst reruns, and then the caption step runs. If the
            // retry throws, the exception leaves the loop, since it is raised inside the handler.
            fallBack();
            step();
        }
    }
}

} // namespace

ActiveProfile::ActiveProfile(Program &program) : m_program(program) {}

// A fresh reader on each call, so it sees the program's current profile and preferences; nothing
// is kept between calls.
ProfileFile ActiveProfile::file()
{
    return ProfileFile(m_program.profile(), m_program.preferences(), m_program.prompts());
}

QString ActiveProfile::path() const
{
    // Derived from the install path and the active model without opening the file.
    return ProfileFile::profilePath(m_program.preferences().InstallPath, m_program.profile().ActiveScanner);
}

bool ActiveProfile::ReadKeyboardMap()
{
    // On failure the window caption is left as it was.
    if (!file().ReadKeyboardMap())
        return false;
    MainWindowModel &window = m_program.window;
    window.caption = m_program.profile().ActiveScanner + QStringLiteral(" Programming Panel");
    window.notify();
    return true;
}

void ActiveProfile::ReadPanelLayout()
{
    ControlPanelModel &panel = m_program.controlPanel;
    // The panel is reset and loaded is cleared before reading, so buttons from an earlier model do
    // not survive a section that is missing or fails.
    panel.resetToBuiltIn();
    panel.loaded = false;
    panel.caption = ControlPanelModel::captionFor(m_program.profile().ActiveScanner);
    file().ReadPanelLayout(panel);
    panel.notify();
}

void ActiveProfile::LoadModeDefaultsEditor()
{
    ModeDefaultsModel &editor = m_program.modeDefaults;
    editor.caption = m_program.profile().ActiveScanner + QStringLiteral(" AM/NFM/WFM Default Ranges");
    file().LoadModeDefaults(editor);
}

void ActiveProfile::ReadModeRanges()
{
    file().ReadModeRanges();
}

void ActiveProfile::ReadDefaultPaths()
{
    file().ReadDefaultPaths();
}

bool ActiveProfile::SaveProfile()
{
    Program &p = m_program;
    // Writes from the program's key setup, control panel and mode-defaults editor.
    const bool saved = file().SaveProfile(p.keySetup, p.controlPanel, p.modeDefaults, p.options());
    // The writer may have changed which buttons show.
    if (p.controlPanel.loaded)
        p.controlPanel.notify();
    return saved;
}

void ActiveProfile::RereadAndSave()
{
    // Results are ignored, so a failed keyboard read does not stop the mode-ranges read or the
    // save.
    ReadKeyboardMap();
    ReadModeRanges();
    SaveProfile();
}

void ActiveProfile::OpenDefaultDatabases()
{
    Program &p = m_program;
    ProfileFile profile = file();
    const QString initializationError = initializationErrorTitle();
    UserPrompts &prompts = p.prompts();
    const QString defaultDatabase = p.preferences().InstallPath + QStringLiteral("default.mdb");
    const QString defaultMap = p.preferences().InstallPath + QStringLiteral("default.map");
    const QString defaultTable = QStringLiteral("DefaultTable");
    try {
        // The delivered files are checked first because every fallback below depends on them. A
        // missing one ends the program before the section is read.
        if (!QFileInfo::exists(defaultDatabase)) {
            prompts.show(QStringLiteral(
                "The file default.mdb could not be found in your install directory. You should reinstall a copy of this database. The program must exit."));
            p.run().requestEnd();
            return;
        }
        if (!QFileInfo::exists(defaultMap)) {
            prompts.show(QStringLiteral(
                "The file DEFAULT.MAP could not be found in your install directory. You should reinstall a copy of this database. The program must exit."));
            p.run().requestEnd();
            return;
        }

        const std::optional<ProfileFile::Databases> section = profile.ReadDatabases();
        // An absent section returns before any store is touched or any option is written.
        if (!section)
            return;

        // A stored default that cannot be opened gives way to the delivered one.
        auto fallBack = [&](DataSource &source, const QString &what, const QString &replacement,
                            const QString &where) {
            prompts.show(
                QStringLiteral("An error occurred while loading your default ") + what + QLatin1Char(' ') +
                    source.DatabaseName() +
                    QStringLiteral(
                        ". This is normal if you have installed the program in a directory other than ") +
                    ProfileFile::installDirectoryForMessages() + QStringLiteral(". ") + replacement +
                    QStringLiteral(" will be used instead. You should select and set a new default ") +
                    where + QLatin1Char('.'),
                initializationError);
            // The replacement always uses the table DefaultTable, whatever table the profile
            // named.
            source.setDatabaseName(replacement);
            source.setRecordSource(defaultTable);
            source.Refresh();
        };

        // A section cut short is told once; the stores it does not name are the defaults.
        std::optional<ProfileFile::DatabaseEntry> database = section->database;
        // When the database entry is missing, runWithFallback gets mayFallBack false, because the
        // store already is the delivered default and a swap would change nothing.
        const bool cutShort = !database;
        if (cutShort) {
            prompts.show(
                QStringLiteral("The [Databases] section of ") + profile.path() +
                    QStringLiteral(" is incomplete. ") + defaultDatabase + QStringLiteral(" and ") +
                    defaultMap +
                    QStringLiteral(
                        " will be used instead. You should select and set a new default database from the database menu and a new default channel map from the channel map menu."),
                initializationError);
            database = ProfileFile::DatabaseEntry{defaultDatabase, defaultTable};
        }

        DataSource &frequency = p.stores().frequencySource;
        // A database with no stations yet is shown empty, not replaced.
        auto moveFirst = [&frequency] {
            RecordSet &records = frequency.Recordset();
            // The guard lets an empty table pass this step without moving.
            if (records.RecordCount() > 0)
                records.MoveFirst();
        };
        // Holds the path as written in the profile, before storePath resolves it; this form is
        // what goes into the options.
        QString storedDatabase = database->file;
        frequency.setDatabaseName(profile.storePath(database->file));
        // A default saved while a search or sort was shown holds its SQL; every
        // later search is built on the table, so start from the table.
        frequency.setRecordSource(FrequencyDatabase::tableOf(database->table));
        // Four steps: open, move to the first record, show the caption and remember the record
        // source, then refresh again. After a fallback only the failed step is retried.
        runWithFallback({
                            [&] { frequency.Refresh(); },
                            moveFirst,
                            [&] {
                                ShowDatabaseCaption(p.stores(), p.window, p.preferences());
                                prompts.processEvents();
                                p.stores().FreqRecordSource = frequency.RecordSource();
                            },
                            [&] { frequency.Refresh(); },
                        },
                        !cutShort, [&] {
                            // The options then record the delivered database instead of the stored
                            // one that failed.
                            storedDatabase = defaultDatabase;
                            fallBack(frequency, QStringLiteral("frequency database"), defaultDatabase,
                                     QStringLiteral("database from the database menu"));
                            moveFirst();
                            ShowDatabaseCaption(p.stores(), p.window, p.preferences());
                            p.stores().FreqRecordSource = frequency.RecordSource();
                        });
        // Written after the fallback so the options name the store that was actually opened.
        p.options().defaultDatabase.set(storedDatabase);
        p.options().defaultDatabaseTableName.set(frequency.RecordSource());

        // A missing database entry forces the map to its default as well, and the combined message
        // above has already told the user.
        std::optional<ProfileFile::DatabaseEntry> map = cutShort ? std::nullopt : section->map;
        const bool mapCutShort = !map;
        if (mapCutShort) {
            // Only the map is missing here, so this message names default.map alone.
            if (!cutShort)
                prompts.show(
                    QStringLiteral("The [Databases] section of ") + profile.path() +
                        QStringLiteral(" is incomplete. ") + defaultMap +
                        QStringLiteral(
                            " will be used instead. You should select and set a new default channel map from the channel map menu."),
                    initializationError);
            map = ProfileFile::DatabaseEntry{defaultMap, defaultTable};
        }

        DataSource &channelMap = p.stores().channelMapSource;
        auto saveMapSettings = [&](const QString &file) {
            p.options().defaultChannelMap.set(file);
            p.options().defaultChannelMapTableName.set(channelMap.RecordSource());
        };
        // The store opens the resolved path, while the options keep the path as written in the
        // profile.
        channelMap.setDatabaseName(profile.storePath(map->file));
        channelMap.setRecordSource(map->table);
        saveMapSettings(map->file);
        // Each move is its own step, so a failure in either one triggers the fallback and only
        // that move reruns.
        runWithFallback({
                            [&] { channelMap.Refresh(); },
                            [&] { channelMap.Recordset().MoveLast(); },
                            [&] { channelMap.Recordset().MoveFirst(); },
                        },
                        !mapCutShort, [&] {
                            fallBack(channelMap, QStringLiteral("Channel Map"), defaultMap,
                                     QStringLiteral("channel map from the channel map menu"));
                            // The settings were written before the map was tried; they follow the
                            // replacement.
                            saveMapSettings(defaultMap);
                        });
    } catch (const RunError &) {
        // Any RunError that escapes ends up here and ends the program, including a second failure
        // after a fallback or a failure when no fallback was allowed.
        prompts.show(
            QStringLiteral("Error During Initialization trying to find DefaultDatabase section of ") +
            profile.path() +
            QStringLiteral(
                ". Check to make sure that Default.mdb is in the Install directory. Also check to make sure that Default.map is in that directory."));
        p.run().requestEnd();
    }
}
