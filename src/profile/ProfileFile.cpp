#include "profile/ProfileFile.h"

#include "app/ControlPanelModel.h"
#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/FieldReader.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/InstallDirectory.h"
#include "profile/KeyboardAudit.h"
#include "store/FrequencyDatabase.h"

#include <QDir>
#include <QFile>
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
const QString modesSection = QStringLiteral("Default Modes");
const QString pathsHeader = QStringLiteral("[Default Paths Section]");
const QString databasesHeader = QStringLiteral("[Databases]");

const QString initializationError = initializationErrorTitle();
const QString saveError = ProfileFile::saveErrorTitle();
const QString keyboardMapName = QStringLiteral("the Keyboard Map");

QString sectionMissingMessage(const QString &what, const QString &model)
{
    return QStringLiteral("Could Not Initialize ") + what + QStringLiteral(". ") + model +
           QStringLiteral(".dat may be corrupt.");
}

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
    p.prompts().show(sectionMissingMessage(what, p.profile().ActiveScanner));
    return std::nullopt;
}

// A sequence the players cannot use; the reader names it to the user.
struct BadSequence
{
    QString message;
};

// Reads one sequence after its label into a fixed table of 25 entries. The
// entry that begins with ";" is stored too: it marks the end for the players.
// Throws BadSequence for a sequence of more than 24 steps or with an empty step.
void readSequence(FieldReader &reader, std::array<QString, 25> &sequence, const QString &model,
                  const SequenceNames &names)
{
    const QString where = QStringLiteral(" of the ") + QLatin1String(names.name) + QStringLiteral(" in ") +
                          model + QStringLiteral(".dat");
    const QString again = reprogramAdvice(names);
    reader.readField(); // label
    for (std::size_t k = 0;; ++k) {
        const QString entry = reader.readField();
        if (entry.startsWith(QLatin1Char(';'))) {
            sequence[k] = entry;
            return;
        }
        if (k + 1 >= sequence.size())
            throw BadSequence{
                QStringLiteral("The ") + QLatin1String(names.name) + QStringLiteral(" in ") + model +
                QStringLiteral(".dat has more than 24 steps; a sequence can hold at most 24.") + again};
        // An empty step would stop a download midway as a key the matrix lacks.
        if (entry.isEmpty())
            throw BadSequence{QStringLiteral("Step %1").arg(k + 1) + where + QStringLiteral(" is empty.") +
                              again};
        sequence[k] = entry;
    }
}

// "~" and "~/..." name the user's home directory: a profile delivered for
// every user cannot name it otherwise.
QString expandHome(const QString &path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// The profile file as it stands on disk, line by line, for the parts of the
// profile the program never read: the writer keeps those as they are.
class DiskProfile
{
public:
    explicit DiskProfile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray content = file.readAll();
        // Lines end in CR LF, LF or CR, as the readers take them.
        qsizetype start = 0;
        for (qsizetype i = 0; i < content.size(); ++i) {
            const char c = content[i];
            if (c != '\r' && c != '\n')
                continue;
            m_lines.append(content.mid(start, i - start));
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < content.size())
            m_lines.append(content.mid(start));
    }

    // The lines after `header`, at most `count` (all when negative), ending
    // early at the next line that looks like a section header; none when
    // the header is missing.
    std::optional<QList<QByteArray>> section(const QString &header, qsizetype count = -1) const
    {
        const qsizetype at = m_lines.indexOf(header.toLatin1());
        if (at < 0)
            return std::nullopt;
        QList<QByteArray> lines;
        for (qsizetype i = at + 1; i < m_lines.size() && (count < 0 || lines.size() < count); ++i) {
            if (m_lines[i].startsWith('[') && m_lines[i].endsWith(']'))
                break;
            lines.append(m_lines[i]);
        }
        return lines;
    }

    // The value line after the first label line equal to `label`.
    std::optional<QByteArray> valueAfter(const QByteArray &label) const
    {
        const qsizetype at = m_lines.indexOf(label);
        if (at < 0 || at + 1 >= m_lines.size())
            return std::nullopt;
        return m_lines[at + 1];
    }

private:
    QList<QByteArray> m_lines;
};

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
    return profilePath(m_program.preferences().InstallPath, m_program.profile().ActiveScanner);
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
        std::optional<FieldReader> section = openSection(p, path(), keyboardHeader, keyboardMapName);
        if (!section)
            return false;
        FieldReader &reader = *section;
        for (int i = 0; i < 56; ++i)
            p.profile().KeyName[i] = reader.readField();
        readSequence(reader, p.profile().ChannelSequence, p.profile().ActiveScanner, sequenceNames[0]);
        readSequence(reader, p.profile().ScanSequence, p.profile().ActiveScanner, sequenceNames[1]);
        readSequence(reader, p.profile().PrioritySequence, p.profile().ActiveScanner, sequenceNames[2]);
        reader.readField();
        p.profile().NumberOfBanks = reader.readInt16();
        reader.readField();
        p.profile().NumberOfChannels = reader.readInt16();
        for (QString *key : {&p.profile().ModeKey, &p.profile().PriorityKey, &p.profile().LockoutKey,
                             &p.profile().DelayKey}) {
            reader.readField();
            *key = reader.readField();
        }
        reader.readField();
        p.profile().DataPort = reader.readInt16();
        reader.readField();
        p.profile().DelayFactor = reader.readInt32();
        p.profile().profileRead.keyboard = true;
        p.profile().profileRead.port = true;
    } catch (const BadSequence &bad) {
        p.prompts().show(bad.message);
        return false;
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
            QStringLiteral(
                "An error occurred while configuring the software for your scanner. Do you want to know more about this error?"),
            initializationError);
        return false;
    }
    p.window.caption = p.profile().ActiveScanner + QStringLiteral(" Programming Panel");
    p.window.notify();
    return true;
}

void ProfileFile::ReadPanelLayout()
{
    Program &p = m_program;
    ControlPanelModel &panel = p.controlPanel;
    panel.resetToBuiltIn();
    panel.loaded = false;
    panel.caption = ControlPanelModel::captionFor(p.profile().ActiveScanner);
    try {
        std::optional<FieldReader> section =
            openSection(p, path(), keypadHeader, QStringLiteral("The On-Screen Keypad"));
        if (!section) {
            panel.notify();
            return;
        }
        FieldReader &reader = *section;
        p.profile().PanelRows = reader.readInt16();
        p.profile().PanelColumns = reader.readInt16();
        const int count = int(p.profile().PanelRows) * int(p.profile().PanelColumns);
        if (count < -32768 || count > 32767)
            throw RunError(RunError::Overflow, QStringLiteral("Overflow: %1 rows of %2 keys")
                                                   .arg(p.profile().PanelRows)
                                                   .arg(p.profile().PanelColumns));
        p.profile().PanelKeyCount = std::int16_t(count);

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
        // Read whole: a save writes the panel from here, else as the file has it.
        panel.loaded = true;
    } catch (const RunError &) {
        p.prompts().show(QStringLiteral("An error occured while initializing the Manual Control Panel. ") +
                         p.preferences().InstallPath + p.profile().ActiveScanner +
                         QStringLiteral(".dat may be corrupt."));
    }
    panel.notify();
}

void ProfileFile::LoadModeDefaultsEditor()
{
    Program &p = m_program;
    ModeDefaultsModel &editor = p.modeDefaults;
    editor.caption = p.profile().ActiveScanner + QStringLiteral(" AM/NFM/WFM Default Ranges");
    editor.loaded = true;
    try {
        std::optional<FieldReader> section = openSection(p, path(), modesHeader, modesSection);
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
        std::optional<FieldReader> section = openSection(p, path(), modesHeader, modesSection);
        if (!section)
            return;
        FieldReader &reader = *section;
        for (int row = 0; row < 24; ++row) {
            ModeRange &range = p.profile().ModeRanges[row];
            range.lower = modeLimit(reader.readField());
            range.upper = modeLimit(reader.readField());
            const QString text = reader.readField();
            const int code = modeCode(text);
            if (code < 0) {
                p.prompts().show(
                    QStringLiteral("An illegal mode [") + text +
                    QStringLiteral("] was encountered while loading the file ") + path() +
                    QStringLiteral(
                        ". Please choose settings and set the default AM/FM modes for your radio."));
                return;
            }
            range.mode = code;
        }
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
            QStringLiteral(
                "An error occurred while trying to initialize your default AM/FM Modes from the file ") +
                path() +
                QStringLiteral(
                    ". You can continue, but the default modes may not be programmed properly. Do you want to know more about this error?"),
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
        p.profile().DatabasePath = expandHome(reader.readLine());
        reader.readLine();
        p.profile().MapPath = expandHome(reader.readLine());
        p.profile().profileRead.paths = true;

        const struct
        {
            QString &path;
            const char *what;
            const char *setting;
        } directories[] = {
            {p.profile().DatabasePath, "the default directory for frequency databases",
             "a new frequency database default directory"},
            {p.profile().MapPath, "the default directory for channel maps",
             "a new channel map default directory"},
        };
        for (const auto &directory : directories) {
            if (DirectoryExists(directory.path))
                continue;
            p.prompts().show(
                directory.path + QStringLiteral(" is specified as ") + QLatin1String(directory.what) +
                QStringLiteral(
                    ", but it cannot be found. This is normal if you installed Dialoom in a directory other than ") +
                defaultDirectoryForMessages() +
                QStringLiteral(". Or, you may have deleted this directory. In either case, you should set ") +
                QLatin1String(directory.setting) + QStringLiteral(" from the Settings menu. ") +
                p.preferences().InstallPath + QStringLiteral(" will be used instead."));
            directory.path = p.preferences().InstallPath;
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
    const QString defaultDatabase = p.preferences().InstallPath + QStringLiteral("default.mdb");
    const QString defaultMap = p.preferences().InstallPath + QStringLiteral("default.map");
    const QString defaultTable = QStringLiteral("DefaultTable");
    try {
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

        std::optional<FieldReader> section =
            openSection(p, path(), databasesHeader, QStringLiteral("The Databases"));
        if (!section)
            return;
        FieldReader &reader = *section;
        // From here on the settings carry this profile's databases.
        p.profile().profileRead.databases = true;
        // The profile names the delivered stores without a directory: they live in InstallPath.
        auto resolved = [&p](const QString &name) {
            const QString file = expandHome(name);
            return QDir::isRelativePath(file) ? p.preferences().InstallPath + file : file;
        };

        // A stored default that cannot be opened gives way to the delivered one.
        auto fallBack = [&](DataSource &source, const QString &what, const QString &replacement,
                            const QString &where) {
            prompts.show(
                QStringLiteral("An error occurred while loading your default ") + what + QLatin1Char(' ') +
                    source.DatabaseName() +
                    QStringLiteral(
                        ". This is normal if you have installed the program in a directory other than ") +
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
                    QStringLiteral(
                        " will be used instead. You should select and set a new default database from the database menu and a new default channel map from the channel map menu."),
                initializationError);
            database = DatabaseEntry{defaultDatabase, defaultTable};
        }

        DataSource &frequency = p.stores().frequencySource;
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
                                ShowDatabaseCaption(p.stores(), p.window, p.preferences());
                                prompts.processEvents();
                                p.stores().FreqRecordSource = frequency.RecordSource();
                            },
                            [&] { frequency.Refresh(); },
                        },
                        !cutShort, [&] {
                            storedDatabase = defaultDatabase;
                            fallBack(frequency, QStringLiteral("frequency database"), defaultDatabase,
                                     QStringLiteral("database from the database menu"));
                            moveFirst();
                            ShowDatabaseCaption(p.stores(), p.window, p.preferences());
                            p.stores().FreqRecordSource = frequency.RecordSource();
                        });
        p.options().defaultDatabase.set(storedDatabase);
        p.options().defaultDatabaseTableName.set(frequency.RecordSource());

        std::optional<DatabaseEntry> map = cutShort ? std::nullopt : readDatabaseEntry(reader);
        const bool mapCutShort = !map;
        if (mapCutShort) {
            if (!cutShort)
                prompts.show(
                    QStringLiteral("The [Databases] section of ") + path() +
                        QStringLiteral(" is incomplete. ") + defaultMap +
                        QStringLiteral(
                            " will be used instead. You should select and set a new default channel map from the channel map menu."),
                    initializationError);
            map = DatabaseEntry{defaultMap, defaultTable};
        }

        DataSource &channelMap = p.stores().channelMapSource;
        auto saveMapSettings = [&](const QString &file) {
            p.options().defaultChannelMap.set(file);
            p.options().defaultChannelMapTableName.set(channelMap.RecordSource());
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
            QStringLiteral(
                ". Check to make sure that Default.mdb is in the Install directory. Also check to make sure that Default.map is in that directory."));
        p.run().requestEnd();
    }
}

QString ProfileFile::saveErrorTitle()
{
    return QStringLiteral("Save Configuration Error");
}

QString ProfileFile::keyboardMapMissingMessage(const QString &model)
{
    return sectionMissingMessage(keyboardMapName, model);
}

QString ProfileFile::saveFailedMessage()
{
    return QStringLiteral("Could Not Save Configuration File.");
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
    // What the program never read is written back as the file has it.
    const DiskProfile disk(target);
    // Written aside and renamed over the old file on commit: a failure
    // midway leaves the previous profile as it was. Unbuffered, with every
    // write's count checked: buffered, a short write at the final flush went
    // unnoticed and a cut file was committed; and a failure is reported for
    // the part it belongs to.
    QSaveFile file(target);
    auto putBytes = [&](const QByteArray &line) {
        const QByteArray bytes = line + "\r\n";
        errno = 0;
        if (file.write(bytes) != bytes.size())
            throw fileError(file, target);
    };
    auto put = [&](const QString &line) { putBytes(line.toLocal8Bit()); };
    // The section as the file has it when the program holds no copy of its own.
    auto putKept = [&](bool held, const QString &header, qsizetype count = -1) {
        if (held)
            return false;
        const std::optional<QList<QByteArray>> lines = disk.section(header, count);
        if (!lines)
            return false;
        put(header);
        for (const QByteArray &line : *lines)
            putBytes(line);
        return true;
    };
    try {
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw fileError(file, target);

        put(QStringLiteral("This file is automatically created. DO NOT EDIT THIS FILE MANUALLY"));

        if (!putKept(p.profile().profileRead.databases, databasesHeader, 8)) {
            put(databasesHeader);
            const Options &options = p.options();
            const std::pair<const char *, const Setting<QString> *> databases[] = {
                {";DefaultDatabase", &options.defaultDatabase},
                {";DefaultDatabaseTableName", &options.defaultDatabaseTableName},
                {";DefaultChannelMap", &options.defaultChannelMap},
                {";DefaultChannelMapTableName", &options.defaultChannelMapTableName},
            };
            for (const auto &[label, setting] : databases) {
                put(QLatin1String(label));
                put(setting->get());
            }
        }

        if (!putKept(p.profile().profileRead.paths, pathsHeader, 4)) {
            // A directory the file names from the home directory keeps that form.
            const QList<QByteArray> kept = disk.section(pathsHeader, 4).value_or(QList<QByteArray>());
            auto putPath = [&](qsizetype line, const QString &directory) {
                if (line < kept.size() && kept[line].startsWith('~') &&
                    expandHome(QString::fromLocal8Bit(kept[line])) == directory)
                    putBytes(kept[line]);
                else
                    put(directory);
            };
            put(pathsHeader);
            put(QStringLiteral(";DatabasePath"));
            putPath(1, p.profile().DatabasePath);
            put(QStringLiteral(";MapPath"));
            putPath(3, p.profile().MapPath);
        }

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
        const std::optional<QByteArray> keptPort =
            p.profile().profileRead.port ? std::nullopt : disk.valueAfter(";DATAPORT");
        const std::optional<QByteArray> keptFactor =
            p.profile().profileRead.port ? std::nullopt : disk.valueAfter(";DelayFactor");
        put(QStringLiteral(";DATAPORT"));
        putBytes(keptPort.value_or(numericPrintForm(p.profile().DataPort).toLocal8Bit()));
        put(QStringLiteral(";DelayFactor"));
        putBytes(keptFactor.value_or(numericPrintForm(p.profile().DelayFactor).toLocal8Bit()));

        part = Part::Keypad;
        ControlPanelModel &panel = p.controlPanel;
        // Rows and columns, then one caption per button.
        qsizetype keptKeys = -1;
        if (const auto counts = disk.section(keypadHeader, 2); counts && counts->size() == 2) {
            try {
                FieldReader reader(counts->join('\n'));
                const int rows = reader.readInt16();
                const int columns = reader.readInt16();
                if (rows >= 0 && columns >= 0)
                    keptKeys = 2 + qsizetype(rows) * columns;
            } catch (const RunError &) {
                // Damaged counts: the section is kept up to the next one.
            }
        }
        if (!putKept(panel.loaded, keypadHeader, keptKeys)) {
            put(keypadHeader);
            put(numericPrintForm(p.profile().PanelRows));
            put(numericPrintForm(p.profile().PanelColumns));
            panel.visible.resize(panel.captions.size());
            for (int i = 0; i < p.profile().PanelKeyCount; ++i) {
                // A keypad read that stopped early has fewer buttons than PanelKeyCount.
                if (i >= panel.captions.size())
                    throw RunError(
                        SubscriptOutOfRange,
                        QStringLiteral("Subscript out of range: the control panel has no button %1").arg(i));
                panel.visible[i] = !ControlPanelModel::isNoKey(panel.captions[i]);
                put(panel.captions[i]);
            }
            panel.notify();
        }

        part = Part::Other;
        if (!putKept(p.modeDefaults.loaded, modesHeader, 3 * qsizetype(p.modeDefaults.rows.size()))) {
            put(modesHeader);
            part = Part::ModeRows;
            for (row = 0; row < int(p.modeDefaults.rows.size()); ++row) {
                const ModeDefaultsModel::Row &r = p.modeDefaults.rows[std::size_t(row)];
                put(r.lower);
                put(r.upper);
                put(r.mode);
            }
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
            text =
                QStringLiteral(
                    "An error occurred while saving the On-Screen Keypad with %1 rows, %2 columns and %3 keys.")
                    .arg(p.profile().PanelRows)
                    .arg(p.profile().PanelColumns)
                    .arg(p.profile().PanelKeyCount);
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
