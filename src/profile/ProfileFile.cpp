#include "profile/ProfileFile.h"

#include "app/Classic.h"
#include "app/ErrorQuestion.h"
#include "app/FieldReader.h"
#include "app/Program.h"
#include "app/RunError.h"
#include "app/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/InstallDirectory.h"
#include "profile/KeyboardAudit.h"
#include "store/FrequencyDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <functional>
#include <initializer_list>
#include <optional>

namespace {

const QString keyboardHeader = QStringLiteral("[Keyboard Map Section]");
const QString keypadHeader = QStringLiteral("[On-Screen Keypad Section]");
const QString modesHeader = QStringLiteral("[Default Modes Section]");
const QString pathsHeader = QStringLiteral("[Default Paths Section]");
const QString databasesHeader = QStringLiteral("[Databases]");

const QString initializationError = QStringLiteral("Initialization Error");
const QString saveError = QStringLiteral("Save Configuration Error");

// The classic "Subscript out of range": an index past the end of a fixed table.
constexpr int SubscriptOutOfRange = 9;

// The default install directory as the messages name it, without the
// trailing separator: the text goes on with ". ".
QString defaultDirectoryForMessages()
{
    QString directory = InstallDirectory::perUserPath();
    if (directory.endsWith(QLatin1Char('/')))
        directory.chop(1);
    return directory;
}

// The profile read up to the section `header`; none, after telling the user the
// profile may be corrupt, when the section is missing.
std::optional<FieldReader> openSection(Program &p, const QString &path, const QString &header,
                                       const QString &what)
{
    FieldReader reader = FieldReader::fromFile(path);
    if (reader.findHeader(header))
        return reader;
    p.prompts().show(QStringLiteral("Could Not Initialize ") + what + QStringLiteral(". ") + p.ActiveScanner +
                     QStringLiteral(".dat may be corrupt."));
    return std::nullopt;
}

// Reads one sequence after its label into a fixed table of 25 entries. The
// entry that begins with ";" is stored too: it marks the end for the players.
void readSequence(FieldReader &reader, std::array<QString, 25> &sequence)
{
    reader.readField(); // label
    for (std::size_t k = 0;; ++k) {
        const QString entry = reader.readField();
        if (k >= sequence.size())
            throw RunError(SubscriptOutOfRange,
                           QStringLiteral("Subscript out of range: a sequence holds at most 24 steps and its "
                                          "terminator \";\""));
        sequence[k] = entry;
        if (entry.startsWith(QLatin1Char(';')))
            return;
    }
}

// A limit is kept as read: a number when it is one, nothing when the field is empty.
QVariant modeLimit(const QString &field)
{
    if (field.isEmpty())
        return QVariant();
    if (IsNumeric(field))
        return QVariant(val(field));
    return QVariant(field);
}

// -1 for a text that is no mode; compared exactly, so "wfm" is no mode.
int modeCode(const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (text == QLatin1String("AM"))
        return 1;
    if (text == QLatin1String("NFM"))
        return 2;
    if (text == QLatin1String("WFM"))
        return 3;
    return -1;
}

struct DatabaseEntry
{
    QString file; // as the profile names it
    QString table;
};

// Label, file, label, table; nothing when the section ends before the four.
std::optional<DatabaseEntry> readDatabaseEntry(FieldReader &reader)
{
    try {
        DatabaseEntry entry;
        reader.readField();
        entry.file = reader.readField();
        reader.readField();
        entry.table = reader.readField();
        return entry;
    } catch (const RunError &) {
        return std::nullopt;
    }
}

// Runs the steps of opening one default store. At the first failure the
// store is replaced by the delivered default and the failed step runs again,
// once: a second failure goes to the caller.
void runWithFallback(std::initializer_list<std::function<void()>> steps, bool mayFallBack,
                     const std::function<void()> &fallBack)
{
    bool fellBack = !mayFallBack;
    for (const auto &step : steps) {
        try {
            step();
        } catch (const RunError &) {
            if (fellBack)
                throw;
            fellBack = true;
            fallBack();
            step();
        }
    }
}

RunError fileError(const QFileDevice &file, const QString &path)
{
    const int err = errno;
    if (err != 0)
        return RunError::fromErrno(err, path);
    return RunError(RunError::PathFileAccess, file.errorString() + QStringLiteral(" (%1)").arg(path));
}

} // namespace

ProfileFile::ProfileFile(Program &program) : m_program(program) {}

QString ProfileFile::path() const
{
    return profilePath(m_program.InstallPath, m_program.ActiveScanner);
}

QString ProfileFile::profilePath(const QString &installPath, const QString &model)
{
    const QString exact = installPath + model + QStringLiteral(".dat");
    if (QFileInfo::exists(exact) || model.isEmpty())
        return exact;
    // The model keeps its case: only the extension is compared without it.
    const QString extension = QStringLiteral(".dat");
    const QStringList names = QDir(installPath).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name.size() == model.size() + extension.size() && name.startsWith(model) &&
            name.endsWith(extension, Qt::CaseInsensitive))
            return installPath + name;
    }
    return exact;
}

bool ProfileFile::ReadKeyboardMap()
{
    Program &p = m_program;
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), keyboardHeader, QStringLiteral("the Keyboard Map"));
        if (!section)
            return false;
        FieldReader &reader = *section;
        for (int i = 0; i < 56; ++i)
            p.KeyName[i] = reader.readField();
        for (auto *sequence : {&p.ChannelSequence, &p.ScanSequence, &p.PrioritySequence})
            readSequence(reader, *sequence);
        reader.readField();
        p.NumberOfBanks = reader.readInt16();
        reader.readField();
        p.NumberOfChannels = reader.readInt16();
        for (QString *key : {&p.ModeKey, &p.PriorityKey, &p.LockoutKey, &p.DelayKey}) {
            reader.readField();
            *key = reader.readField();
        }
        reader.readField();
        p.DataPort = reader.readInt16();
        reader.readField();
        p.DelayFactor = reader.readInt32();
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
            QStringLiteral("An error occurred while configuring the software for your scanner. Do you "
                           "want to know more about this error?"),
            initializationError);
        return false;
    }
    p.window.caption = p.ActiveScanner + QStringLiteral(" Programming Panel");
    p.window.notify();
    return true;
}

void ProfileFile::ReadPanelLayout()
{
    Program &p = m_program;
    ControlPanelModel &panel = p.controlPanel;
    panel.resetToBuiltIn();
    panel.caption = p.ActiveScanner + QStringLiteral(" Control Panel");
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), keypadHeader, QStringLiteral("The On-Screen Keypad"));
        if (!section) {
            panel.notify();
            return;
        }
        FieldReader &reader = *section;
        p.PanelRows = reader.readInt16();
        p.PanelColumns = reader.readInt16();
        const int count = int(p.PanelRows) * int(p.PanelColumns);
        if (count < -32768 || count > 32767)
            throw RunError(
                RunError::Overflow,
                QStringLiteral("Overflow: %1 rows of %2 keys").arg(p.PanelRows).arg(p.PanelColumns));
        p.PanelKeyCount = std::int16_t(count);

        panel.captions.clear();
        panel.visible.clear();
        for (int i = 0; i < count; ++i) {
            const QString caption = reader.readField();
            // Button 0 is the panel's own button and keeps whatever it is given.
            if (i > 0 && ControlPanelModel::isNoKey(caption)) {
                panel.captions.append(QStringLiteral("/"));
                panel.visible.append(false);
            } else {
                panel.captions.append(caption);
                panel.visible.append(true);
            }
        }
    } catch (const RunError &) {
        p.prompts().show(QStringLiteral("An error occured while initializing the Manual Control Panel. ") +
                         p.InstallPath + p.ActiveScanner + QStringLiteral(".dat may be corrupt."));
    }
    panel.notify();
}

void ProfileFile::LoadModeDefaultsEditor()
{
    Program &p = m_program;
    ModeDefaultsModel &editor = p.modeDefaults;
    editor.caption = p.ActiveScanner + QStringLiteral(" AM/NFM/WFM Default Ranges");
    editor.loaded = true;
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), modesHeader, QStringLiteral("Default Modes"));
        if (!section)
            return;
        FieldReader &reader = *section;
        for (ModeDefaultsModel::Row &row : editor.rows) {
            row.lower = reader.readField();
            row.upper = reader.readField();
            row.mode = reader.readField();
        }
    } catch (const RunError &) {
        p.prompts().show(
            QStringLiteral("Error Loading Mode Defaults. This error must be corrected before proceeding."));
        editor.unload();
    }
}

void ProfileFile::ReadModeRanges()
{
    Program &p = m_program;
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), modesHeader, QStringLiteral("Default Modes"));
        if (!section)
            return;
        FieldReader &reader = *section;
        for (int row = 0; row < 24; ++row) {
            ModeRange &range = p.ModeRanges[row];
            range.lower = modeLimit(reader.readField());
            range.upper = modeLimit(reader.readField());
            const QString text = reader.readField();
            const int code = modeCode(text);
            if (code < 0) {
                p.prompts().show(
                    QStringLiteral("An illegal mode [") + text +
                    QStringLiteral("] was encountered while loading the file ") + path() +
                    QStringLiteral(". Please choose settings and set the default AM/FM modes for "
                                   "your radio."));
                return;
            }
            range.mode = code;
        }
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
            QStringLiteral("An error occurred while trying to initialize your default AM/FM Modes from "
                           "the file ") +
                path() +
                QStringLiteral(". You can continue, but the default modes may not be programmed "
                               "properly. Do you want to know more about this error?"),
            initializationError);
    }
}

void ProfileFile::ReadDefaultPaths()
{
    Program &p = m_program;
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), pathsHeader, QStringLiteral("The Default Paths"));
        if (!section)
            return;
        FieldReader &reader = *section;
        reader.readLine();
        p.DatabasePath = reader.readLine();
        reader.readLine();
        p.MapPath = reader.readLine();

        const struct
        {
            QString &path;
            const char *what;
            const char *setting;
        } directories[] = {
            {p.DatabasePath, "the default directory for frequency databases",
             "a new frequency database default directory"},
            {p.MapPath, "the default directory for channel maps", "a new channel map default directory"},
        };
        for (const auto &directory : directories) {
            if (DirectoryExists(directory.path))
                continue;
            p.prompts().show(
                directory.path + QStringLiteral(" is specified as ") + QLatin1String(directory.what) +
                QStringLiteral(", but it cannot be found. This is normal if you installed Dialoom in "
                               "a directory other than ") +
                defaultDirectoryForMessages() +
                QStringLiteral(". Or, you may have deleted this directory. In either case, you should "
                               "set ") +
                QLatin1String(directory.setting) + QStringLiteral(" from the Settings menu. ") +
                p.InstallPath + QStringLiteral(" will be used instead."));
            directory.path = p.InstallPath;
        }
    } catch (const RunError &) {
        p.prompts().show(
            QStringLiteral("Error Loading Path Defaults. This error must be corrected before proceeding."));
    }
}

bool ProfileFile::DirectoryExists(const QString &path)
{
    QString directory = path;
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    // "." and ".." count: an existing, readable directory always lists them.
    return !QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty();
}

void ProfileFile::OpenDefaultDatabases()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    const QString defaultDatabase = p.InstallPath + QStringLiteral("default.mdb");
    const QString defaultMap = p.InstallPath + QStringLiteral("default.map");
    const QString defaultTable = QStringLiteral("DefaultTable");
    try {
        if (!QFileInfo::exists(defaultDatabase)) {
            prompts.show(
                QStringLiteral("The file default.mdb could not be found in your install directory. You "
                               "should reinstall a copy of this database. The program must exit."));
            p.requestEnd();
            return;
        }
        if (!QFileInfo::exists(defaultMap)) {
            prompts.show(
                QStringLiteral("The file DEFAULT.MAP could not be found in your install directory. You "
                               "should reinstall a copy of this database. The program must exit."));
            p.requestEnd();
            return;
        }

        std::optional<FieldReader> section =
            openSection(p, path(), databasesHeader, QStringLiteral("The Databases"));
        if (!section)
            return;
        FieldReader &reader = *section;
        // The profile names the delivered stores without a directory: they live in InstallPath.
        auto resolved = [&p](const QString &file) {
            return QDir::isRelativePath(file) ? p.InstallPath + file : file;
        };

        // A stored default that cannot be opened gives way to the delivered one.
        auto fallBack = [&](DataSource &source, const QString &what, const QString &replacement,
                            const QString &where) {
            prompts.show(
                QStringLiteral("An error occurred while loading your default ") + what + QLatin1Char(' ') +
                    source.DatabaseName() +
                    QStringLiteral(". This is normal if you have installed the program in a directory "
                                   "other than ") +
                    defaultDirectoryForMessages() + QStringLiteral(". ") + replacement +
                    QStringLiteral(" will be used instead. You should select and set a new default ") +
                    where + QLatin1Char('.'),
                initializationError);
            source.setDatabaseName(replacement);
            source.setRecordSource(defaultTable);
            source.Refresh();
        };

        // A section cut short is told once; the stores it does not name are the defaults.
        std::optional<DatabaseEntry> database = readDatabaseEntry(reader);
        const bool cutShort = !database;
        if (cutShort) {
            prompts.show(
                QStringLiteral("The [Databases] section of ") + path() + QStringLiteral(" is incomplete. ") +
                    defaultDatabase + QStringLiteral(" and ") + defaultMap +
                    QStringLiteral(" will be used instead. You should select and set a new default "
                                   "database from the database menu and a new default channel map from "
                                   "the channel map menu."),
                initializationError);
            database = DatabaseEntry{defaultDatabase, defaultTable};
        }

        DataSource &frequency = p.frequencySource;
        // A database with no stations yet is shown empty, not replaced.
        auto moveFirst = [&frequency] {
            RecordSet &records = frequency.Recordset();
            if (records.RecordCount() > 0)
                records.MoveFirst();
        };
        QString storedDatabase = database->file;
        frequency.setDatabaseName(resolved(database->file));
        // A default saved while a search or sort was shown holds its SQL; every
        // later search is built on the table, so start from the table.
        frequency.setRecordSource(FrequencyDatabase::tableOf(database->table));
        runWithFallback({
                            [&] { frequency.Refresh(); },
                            moveFirst,
                            [&] {
                                ShowDatabaseCaption(p);
                                prompts.processEvents();
                                p.FreqRecordSource = frequency.RecordSource();
                            },
                            [&] { frequency.Refresh(); },
                        },
                        !cutShort, [&] {
                            storedDatabase = defaultDatabase;
                            fallBack(frequency, QStringLiteral("frequency database"), defaultDatabase,
                                     QStringLiteral("database from the database menu"));
                            moveFirst();
                            ShowDatabaseCaption(p);
                            p.FreqRecordSource = frequency.RecordSource();
                        });
        p.saveStartupSetting(QStringLiteral("DefaultDatabase"), storedDatabase);
        p.saveStartupSetting(QStringLiteral("DefaultDatabaseTableName"), frequency.RecordSource());

        std::optional<DatabaseEntry> map = cutShort ? std::nullopt : readDatabaseEntry(reader);
        const bool mapCutShort = !map;
        if (mapCutShort) {
            if (!cutShort)
                prompts.show(
                    QStringLiteral("The [Databases] section of ") + path() +
                        QStringLiteral(" is incomplete. ") + defaultMap +
                        QStringLiteral(" will be used instead. You should select and set a new default "
                                       "channel map from the channel map menu."),
                    initializationError);
            map = DatabaseEntry{defaultMap, defaultTable};
        }

        DataSource &channelMap = p.channelMapSource;
        auto saveMapSettings = [&](const QString &file) {
            p.saveStartupSetting(QStringLiteral("DefaultChannelMap"), file);
            p.saveStartupSetting(QStringLiteral("DefaultChannelMapTableName"), channelMap.RecordSource());
        };
        channelMap.setDatabaseName(resolved(map->file));
        channelMap.setRecordSource(map->table);
        saveMapSettings(map->file);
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
        prompts.show(
            QStringLiteral("Error During Initialization trying to find DefaultDatabase section of ") +
            path() +
            QStringLiteral(". Check to make sure that Default.mdb is in the Install directory. Also check "
                           "to make sure that Default.map is in that directory."));
        p.requestEnd();
    }
}

bool ProfileFile::SaveProfile()
{
    Program &p = m_program;
    if (!AuditKeyboardMap(p)) {
        p.prompts().show(
            QStringLiteral("There is an illegal entry in the configuration. The file was not saved."));
        return false;
    }

    enum class Part { Other, Keypad, ModeRows };
    Part part = Part::Other;
    int row = 0;
    const QString target = path();
    // Written aside and renamed over the old file on commit: a failure
    // midway leaves the previous profile as it was. Unbuffered, with every
    // write's count checked: buffered, a short write at the final flush went
    // unnoticed and a cut file was committed; and a failure is reported for
    // the part it belongs to.
    QSaveFile file(target);
    auto put = [&](const QString &line) {
        const QByteArray bytes = line.toLocal8Bit() + "\r\n";
        errno = 0;
        if (file.write(bytes) != bytes.size())
            throw fileError(file, target);
    };
    try {
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw fileError(file, target);

        put(QStringLiteral("This file is automatically created. DO NOT EDIT THIS FILE MANUALLY"));

        put(databasesHeader);
        const std::pair<const char *, const char *> databases[] = {
            {"DefaultDatabase", "default.mdb"},
            {"DefaultDatabaseTableName", "DefaultTable"},
            {"DefaultChannelMap", "Default.map"},
            {"DefaultChannelMapTableName", "DefaultTable"},
        };
        for (const auto &[key, defaultValue] : databases) {
            put(QLatin1Char(';') + QLatin1String(key));
            put(p.startupSetting(QLatin1String(key), QLatin1String(defaultValue)));
        }

        put(pathsHeader);
        put(QStringLiteral(";DatabasePath"));
        put(p.DatabasePath);
        put(QStringLiteral(";MapPath"));
        put(p.MapPath);

        const KeySetupModel &keys = p.keySetup;
        put(keyboardHeader);
        for (const QString &name : keys.keyNames)
            put(name.isEmpty() ? QStringLiteral("/") : name);
        const std::pair<const char *, const QStringList *> sequences[] = {
            {";Channel", &keys.channelSequence},
            {";Scan", &keys.scanSequence},
            {";Priority", &keys.prioritySequence},
        };
        for (const auto &[label, steps] : sequences) {
            put(QLatin1String(label));
            for (const QString &step : *steps)
                put(step);
            put(QStringLiteral(";"));
        }
        const std::pair<const char *, const QString *> values[] = {
            {";Number of Banks", &keys.numberOfBanks},
            {";Number of Channels", &keys.numberOfChannels},
            {";Mode Key", &keys.modeKey},
            {";Priority Key", &keys.priorityKey},
            {";Lockout Key", &keys.lockoutKey},
            {";Delay Key", &keys.delayKey},
        };
        for (const auto &[label, value] : values) {
            put(QLatin1String(label));
            put(*value);
        }
        put(QStringLiteral(";DATAPORT"));
        put(numericPrintForm(p.DataPort));
        put(QStringLiteral(";DelayFactor"));
        put(numericPrintForm(p.DelayFactor));

        part = Part::Keypad;
        ControlPanelModel &panel = p.controlPanel;
        put(keypadHeader);
        put(numericPrintForm(p.PanelRows));
        put(numericPrintForm(p.PanelColumns));
        panel.visible.resize(panel.captions.size());
        for (int i = 0; i < p.PanelKeyCount; ++i) {
            // A keypad read that stopped early has fewer buttons than PanelKeyCount.
            if (i >= panel.captions.size())
                throw RunError(
                    SubscriptOutOfRange,
                    QStringLiteral("Subscript out of range: the control panel has no button %1").arg(i));
            panel.visible[i] = !ControlPanelModel::isNoKey(panel.captions[i]);
            put(panel.captions[i]);
        }
        panel.notify();

        part = Part::Other;
        put(modesHeader);
        part = Part::ModeRows;
        for (row = 0; row < int(p.modeDefaults.rows.size()); ++row) {
            const ModeDefaultsModel::Row &r = p.modeDefaults.rows[std::size_t(row)];
            put(r.lower);
            put(r.upper);
            put(r.mode);
        }

        part = Part::Other;
        errno = 0;
        if (!file.commit())
            throw fileError(file, target);
        return true;
    } catch (const RunError &e) {
        file.cancelWriting();
        if (part == Part::Keypad)
            p.controlPanel.notify();
        QString text;
        switch (part) {
        case Part::Keypad:
            text = QStringLiteral(
                       "An error occurred while saving the On-Screen Keypad with %1 rows, %2 columns and "
                       "%3 keys.")
                       .arg(p.PanelRows)
                       .arg(p.PanelColumns)
                       .arg(p.PanelKeyCount);
            break;
        case Part::ModeRows:
            text = QStringLiteral("An error occurred while saving the default modes. Failed on item ") +
                   QString::number(row) + QLatin1Char('.');
            break;
        case Part::Other:
            text = QStringLiteral("An error occurred while trying to save the configuration file.");
            break;
        }
        askAboutError(p.prompts(), e, text + QStringLiteral(" Do you want to know more about this error?"),
                      saveError);
        return false;
    }
}
