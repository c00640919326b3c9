/*
 * Carries out the frequency-database menu commands on the shared frequency data source held by
 * Stores, and keeps the grid caption in MainWindowModel in step with it. Commands that switch
 * databases save the previous file and record source first and put them back when a RunError
 * occurs, so a failure leaves the former database showing. Every failure goes to
 * askAboutOpenError. Stores.FreqRecordSource holds the table name that preset searches and sorts
 * build their SELECT text on, and it is updated only after the new data has loaded. The start-up
 * default is saved through saveStartupDefault, which restores the two settings when the profile is
 * not written.
 */
#include "store/FrequencyDatabase.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ProfileFile.h"
#include "store/GetFileName.h"
#include "store/MainWindowModel.h"
#include "store/SearchIndex.h"
#include "store/Stores.h"

#include <QRegularExpression>

void ShowDatabaseCaption(const Stores &stores, MainWindowModel &window, const Preferences &preferences)
{
    const QString path = stores.frequencySource.DatabaseName();
    // In screen mode 0 the caption reads, for example, "Frequency Database of /data/club.mdb";
    // every other mode shows only the path.
    window.databaseGridCaption =
        preferences.ScreenMode == 0 ? QStringLiteral("Frequency Database of ") + path : path;
    window.notify();
}

// Holds references only, so each of the six objects must outlive this one.
FrequencyDatabase::FrequencyDatabase(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                                     Preferences &preferences, Options &options, UserPrompts &prompts)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts)
{}

bool FrequencyDatabase::isReservedPath(const QString &path)
{
    // The install directory lies under the user's home, whose name may hold the words.
    const QString name = path.section(QLatin1Char('/'), -1);
    // section(-1) takes the text after the last '/', so "/opt/app/Template copy.mdb" counts as
    // reserved while "/home/default/club.mdb" does not.
    return name.contains(QLatin1String("default"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("template"), Qt::CaseInsensitive);
}

QString FrequencyDatabase::reservedOpenMessage()
{
    return QStringLiteral(
        "You cannot open the template or Default Frequency Databases. These are reserved for internal use.");
}

QString FrequencyDatabase::reservedEditMessage()
{
    return QStringLiteral("You cannot edit the \"default\" or \"template\" databases.");
}

QString FrequencyDatabase::openErrorQuestion()
{
    return QStringLiteral(
        "An error occurred while trying to open this database. Do you want to know more about this error?");
}

QString FrequencyDatabase::tableOf(const QString &recordSource)
{
    // The only SELECT the program builds: "SELECT [DISTINCTROW] * From T ...".
    static const QRegularExpression select(
        QStringLiteral(R"(^\s*select\s+(?:distinctrow\s+)?\*\s+from\s+(\[[^\]]*\]|[^\s;]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Only a leading SELECT is matched: "SELECT DISTINCTROW * From Police WHERE ..." captures
    // "Police", and "select * from [My Table];" captures "[My Table]".
    const QRegularExpressionMatch match = select.match(recordSource);
    // Anything that is not such a SELECT, such as a plain table name, is taken to be the table
    // itself.
    if (!match.hasMatch())
        return recordSource;
    const QString table = match.captured(1);
    // A bracketed name loses its first and last characters, so "[My Table]" becomes "My Table".
    return table.startsWith(QLatin1Char('[')) ? table.mid(1, table.size() - 2) : table;
}

// Shared by the open, create, show, search and sort commands, so each failure gets the same
// question, title and critical icon.
void FrequencyDatabase::askAboutOpenError(const RunError &error)
{
    askAboutError(m_prompts, error, openErrorQuestion(), initializationErrorTitle(),
                  UserPrompts::Icon::Critical);
}

// An empty table or result has no first row; it is shown as an empty grid.
void FrequencyDatabase::moveFirst()
{
    // Acts on whatever recordset the shared source holds at the moment, so callers call it after
    // their Refresh or show.
    RecordSet &records = m_stores.frequencySource.Recordset();
    if (records.RecordCount() > 0)
        records.MoveFirst();
}

bool FrequencyDatabase::createDatabase()
{
    UserPrompts &prompts = m_prompts;
    const QString name = prompts.inputBox(QStringLiteral("Enter a name for the new Frequency Database"),
                                          QStringLiteral("Create New Frequency Database"), QString());
    // The name is judged before any file is touched, so a refused name leaves the open database
    // and the disk as they were.
    switch (judgeNewFileName(name)) {
    case NewFileName::NotAFileName:
        prompts.show(QStringLiteral("You did not enter a valid name for the new Frequency Database."));
        return false;
    case NewFileName::Reserved:
        prompts.show(QStringLiteral(
            "You cannot create a Frequency Database called template or Default. Try a different name."));
        return false;
    case NewFileName::Valid: break;
    }

    DataSource &source = m_stores.frequencySource;
    // Saved so that the source can be pointed back if the new file fails to load.
    const QString keptPath = source.DatabaseName();
    const QString keptSource = source.RecordSource();
    try {
        // The new file lives in the install directory: the name "Club" becomes InstallPath +
        // "Club.mdb", copied from template.mdb in the same directory.
        const QString path = m_preferences.InstallPath + name + QStringLiteral(".mdb");
        // If the copy throws, the source has not been changed yet, so the outer handler only has
        // to ask about the error.
        copyStoreFile(m_preferences.InstallPath + QStringLiteral("template.mdb"), path);
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        try {
            source.Refresh();
        } catch (const RunError &) {
            // Only a failed Refresh restores the previous file and table; the rethrow then carries
            // the error to the outer handler, which asks about it.
            source.setDatabaseName(keptPath);
            source.setRecordSource(keptSource);
            throw;
        }
        // From here the grid shows the new database, whatever follows.
        m_stores.FreqRecordSource = QStringLiteral("DefaultTable");
        ShowDatabaseCaption(m_stores, m_window, m_preferences);
        RecordSet &records = source.Recordset();
        // Goes to row 0 and adds one record through AddNew and Update without setting any field,
        // so the new database starts with a row to edit.
        records.setAbsolutePosition(0);
        records.AddNew();
        records.Update();
        // Emitted after the record is added, so listeners receive the new database together with
        // its row.
        Q_EMIT m_stores.frequencyDatabaseChanged();
    } catch (const RunError &e) {
        // A failure at AddNew or Update also lands here and returns false, although the grid
        // already shows the new file.
        askAboutOpenError(e);
        return false;
    }
    return true;
}

QString FrequencyDatabase::chooseTable(const QString &file)
{
    QStringList names;
    {
        // The chooser reads the file through a data source of its own.
        DataSource own;
        // The block ends the temporary source's lifetime before the user is asked to choose.
        own.setDatabaseName(file);
        names = own.userTableNames();
    }
    // An empty result means no table was chosen; openDatabase treats that as a refusal.
    return m_prompts.chooseTable(names);
}

bool FrequencyDatabase::openDatabase()
{
    UserPrompts &prompts = m_prompts;
    DataSource &source = m_stores.frequencySource;
    const QString keptPath = source.DatabaseName();
    const QString keptSource = source.RecordSource();
    // The caption is saved too, because ShowDatabaseCaption runs before Refresh and would
    // otherwise be left naming the file that failed.
    const QString keptCaption = m_window.databaseGridCaption;

    const QString file = GetFileName(m_profile, m_preferences, m_options, m_prompts, QStringLiteral("mdb"));
    // Recorded even when the choice is empty or then refused, so it holds the user's last choice.
    m_stores.SelectedFile = file;
    if (file.isEmpty())
        return false;
    // The checks run in order: cancel, reserved name, extension. Each returns before the source is
    // touched.
    if (isReservedPath(file)) {
        prompts.show(reservedOpenMessage());
        return false;
    }
    // Compared without case, so "Club.MDB" is accepted.
    if (!file.endsWith(QLatin1String("mdb"), Qt::CaseInsensitive)) {
        prompts.show(QStringLiteral(
            "This is not a valid frequency database. Frequency databases will have \".mdb\" extensions."));
        return false;
    }

    try {
        // The source is pointed at the new file before the table is chosen, so on an empty choice
        // only the file name needs putting back.
        source.setDatabaseName(file);
        const QString table = chooseTable(file);
        if (table.isEmpty()) {
            prompts.show(QStringLiteral("You must specify a valid table name."));
            // Only the file name is restored here, since the record source has not been changed
            // yet.
            source.setDatabaseName(keptPath);
            return false;
        }
        source.setRecordSource(table);
        // The caption changes before Refresh; the catch below puts the saved caption back if
        // Refresh throws.
        ShowDatabaseCaption(m_stores, m_window, m_preferences);
        source.Refresh();
        moveFirst();
        // Set after the refresh succeeds, so a failed open keeps the old table for searches and
        // sorts.
        m_stores.FreqRecordSource = table;
        Q_EMIT m_stores.frequencyDatabaseChanged();
    } catch (const RunError &e) {
        // The grid still shows the database that was open before.
        source.setDatabaseName(keptPath);
        source.setRecordSource(keptSource);
        m_window.databaseGridCaption = keptCaption;
        // notify is needed because the caption was assigned directly rather than through
        // ShowDatabaseCaption.
        m_window.notify();
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::editDatabase()
{
    // A second request while already editing is refused with a message rather than ignored.
    if (m_stores.editingDatabase()) {
        m_prompts.show(QStringLiteral("You are already in the EDIT mode."));
        return false;
    }
    // Checked on the file that is open now, so a default or template database in any directory
    // cannot enter edit mode.
    if (isReservedPath(m_stores.frequencySource.DatabaseName())) {
        m_prompts.show(reservedEditMessage());
        return false;
    }
    m_stores.setEditingDatabase(true);
    return true;
}

bool FrequencyDatabase::showAll()
{
    try {
        // Passes the stored table name as the record source text, in place of the SELECT that a
        // search or sort built.
        m_stores.showFrequencyRecords(m_stores.FreqRecordSource);
        ShowDatabaseCaption(m_stores, m_window, m_preferences);
        moveFirst();
        // Read back from the source, so FreqRecordSource holds exactly what the source now uses.
        m_stores.FreqRecordSource = m_stores.frequencySource.RecordSource();
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::presetSearch(Preset preset)
{
    QString code;
    QString caption;
    // Each preset maps to a two-letter Radio_Stat code and a grid caption.
    switch (preset) {
    case Preset::Police:
        code = QStringLiteral("PP");
        caption = QStringLiteral("Police Frequencies");
        break;
    case Preset::Fire:
        code = QStringLiteral("PF");
        caption = QStringLiteral("Fire Frequencies");
        break;
    case Preset::EmergencyMedical:
        code = QStringLiteral("PM");
        caption = QStringLiteral("Medical Frequencies");
        break;
    }
    // Built on the stored table, so a preset run after another search still reads the whole table
    // rather than the previous result.
    const QString table = m_stores.FreqRecordSource;
    try {
        // For Police on table "Freq" the text is: SELECT DISTINCTROW * From Freq WHERE
        // (([Freq]![Radio_Stat]='PP'));
        m_stores.showFrequencyRecords(QStringLiteral("SELECT DISTINCTROW * From ") + table +
                                      QStringLiteral(" WHERE (([") + table +
                                      QStringLiteral("]![Radio_Stat]='") + code + QStringLiteral("'));"));
        // An empty result keeps the caption it had.
        if (m_stores.frequencySource.Recordset().RecordCount() > 0) {
            m_window.databaseGridCaption = caption;
            // Reached only when a row exists, so there is a first row to move to.
            m_stores.frequencySource.Recordset().MoveFirst();
            m_window.notify();
        }
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::SortFreqDb()
{
    const QString table = m_stores.FreqRecordSource;
    const QString field = m_stores.SortField;
    // Frequencies are text: "1000.0" must follow "99.5".
    const QString order = field == QLatin1String("Frequency") ? QStringLiteral("val(") + field + u')' : field;
    if (field == QLatin1String("Frequency"))
        SearchIndex::frequency(m_stores.frequencySource, table, m_window, m_prompts);
    try {
        // For table "Freq" sorted by Frequency the text is: SELECT * From Freq Order by
        // val(Frequency);
        m_stores.showFrequencyRecords(QStringLiteral("SELECT * From ") + table +
                                      QStringLiteral(" Order by ") + order + u';');
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::sortBy(const QString &field)
{
    // Stored first because SortFreqDb reads the field from Stores, not from a parameter.
    m_stores.SortField = field;
    return SortFreqDb();
}

bool saveStartupDefault(UserPrompts &prompts, Setting<QString> &fileSetting, Setting<QString> &tableSetting,
                        const QString &file, const QString &table, const std::function<bool()> &saveProfile)
{
    // With the profile writer's defaults, so that putting them back changes nothing it writes.
    const QString keptFile = fileSetting.get();
    const QString keptTable = tableSetting.get();
    bool saved = false;
    try {
        // The new values are already in both settings when saveProfile runs.
        fileSetting.set(file);
        tableSetting.set(table);
        // saved stays false if a set or saveProfile throws, and that leads to the restore below.
        saved = saveProfile();
    } catch (const RunError &e) {
        askAboutError(
            prompts, e,
            QStringLiteral(
                "An error occurred while trying to save the configuration file. Do you want to know more about this error?"),
            ProfileFile::saveErrorTitle());
    }
    if (!saved) {
        // The profile was not written: the settings keep the default it names.
        try {
            fileSetting.set(keptFile);
            tableSetting.set(keptTable);
        } catch (const RunError &) {
        }
    }
    return saved;
}

// tableOf turns a search's SELECT text back into its table, so "SELECT DISTINCTROW * From Freq
// WHERE ..." saves "Freq".
bool FrequencyDatabase::setDefaultDatabase(const std::function<bool()> &saveProfile)
{
    // The table, not the search or sort shown: every preset and sort of the
    // next run is built on it.
    return saveStartupDefault(m_prompts, m_options.defaultDatabase, m_options.defaultDatabaseTableName,
                              m_stores.frequencySource.DatabaseName(),
                              tableOf(m_stores.frequencySource.RecordSource()), saveProfile);
}
