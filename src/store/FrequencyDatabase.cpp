#include "store/FrequencyDatabase.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "store/GetFileName.h"

#include <QRegularExpression>

void ShowDatabaseCaption(Program &program)
{
    const QString path = program.stores().frequencySource.DatabaseName();
    program.window.databaseGridCaption =
        program.preferences().ScreenMode == 0 ? QStringLiteral("Frequency Database of ") + path : path;
    program.window.notify();
}

FrequencyDatabase::FrequencyDatabase(Program &program) : m_program(program) {}

bool FrequencyDatabase::isReservedPath(const QString &path)
{
    // The install directory lies under the user's home, whose name may hold the words.
    const QString name = path.section(QLatin1Char('/'), -1);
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
    const QRegularExpressionMatch match = select.match(recordSource);
    if (!match.hasMatch())
        return recordSource;
    const QString table = match.captured(1);
    return table.startsWith(QLatin1Char('[')) ? table.mid(1, table.size() - 2) : table;
}

void FrequencyDatabase::askAboutOpenError(const RunError &error)
{
    askAboutError(m_program.prompts(), error, openErrorQuestion(), initializationErrorTitle(),
                  UserPrompts::Icon::Critical);
}

void FrequencyDatabase::runRecordSource(const QString &recordSource)
{
    DataSource &source = m_program.stores().frequencySource;
    const QString previous = source.RecordSource();
    source.setRecordSource(recordSource);
    try {
        source.Refresh();
    } catch (const RunError &) {
        // The grid still shows the previous result; the record source must say so.
        source.setRecordSource(previous);
        throw;
    }
    m_program.window.notify();
}

// An empty table or result has no first row; it is shown as an empty grid.
void FrequencyDatabase::moveFirst()
{
    RecordSet &records = m_program.stores().frequencySource.Recordset();
    if (records.RecordCount() > 0)
        records.MoveFirst();
}

bool FrequencyDatabase::createDatabase()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    const QString name = prompts.inputBox(QStringLiteral("Enter a name for the new Frequency Database"),
                                          QStringLiteral("Create New Frequency Database"), QString());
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

    DataSource &source = p.stores().frequencySource;
    const QString keptPath = source.DatabaseName();
    const QString keptSource = source.RecordSource();
    try {
        const QString path = p.preferences().InstallPath + name + QStringLiteral(".mdb");
        copyStoreFile(p.preferences().InstallPath + QStringLiteral("template.mdb"), path);
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        try {
            source.Refresh();
        } catch (const RunError &) {
            source.setDatabaseName(keptPath);
            source.setRecordSource(keptSource);
            throw;
        }
        // From here the grid shows the new database, whatever follows.
        p.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        ShowDatabaseCaption(p);
        RecordSet &records = source.Recordset();
        records.setAbsolutePosition(0);
        records.AddNew();
        records.Update();
        p.window.notify();
    } catch (const RunError &e) {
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
        own.setDatabaseName(file);
        names = own.userTableNames();
    }
    return m_program.prompts().chooseTable(names);
}

bool FrequencyDatabase::openDatabase()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    DataSource &source = p.stores().frequencySource;
    const QString keptPath = source.DatabaseName();
    const QString keptSource = source.RecordSource();
    const QString keptCaption = p.window.databaseGridCaption;

    const QString file = GetFileName(p, QStringLiteral("mdb"));
    p.stores().SelectedFile = file;
    if (file.isEmpty())
        return false;
    if (isReservedPath(file)) {
        prompts.show(reservedOpenMessage());
        return false;
    }
    if (!file.endsWith(QLatin1String("mdb"), Qt::CaseInsensitive)) {
        prompts.show(QStringLiteral(
            "This is not a valid frequency database. Frequency databases will have \".mdb\" extensions."));
        return false;
    }

    try {
        source.setDatabaseName(file);
        const QString table = chooseTable(file);
        if (table.isEmpty()) {
            prompts.show(QStringLiteral("You must specify a valid table name."));
            source.setDatabaseName(keptPath);
            return false;
        }
        source.setRecordSource(table);
        ShowDatabaseCaption(p);
        source.Refresh();
        moveFirst();
        p.stores().FreqRecordSource = table;
        p.window.notify();
    } catch (const RunError &e) {
        // The grid still shows the database that was open before.
        source.setDatabaseName(keptPath);
        source.setRecordSource(keptSource);
        p.window.databaseGridCaption = keptCaption;
        p.window.notify();
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::editDatabase()
{
    Program &p = m_program;
    if (p.stores().EditingDatabase) {
        p.prompts().show(QStringLiteral("You are already in the EDIT mode."));
        return false;
    }
    if (isReservedPath(p.stores().frequencySource.DatabaseName())) {
        p.prompts().show(reservedEditMessage());
        return false;
    }
    p.stores().EditingDatabase = true;
    p.window.notify();
    return true;
}

bool FrequencyDatabase::showAll()
{
    Program &p = m_program;
    try {
        runRecordSource(p.stores().FreqRecordSource);
        ShowDatabaseCaption(p);
        moveFirst();
        p.stores().FreqRecordSource = p.stores().frequencySource.RecordSource();
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::presetSearch(Preset preset)
{
    Program &p = m_program;
    QString code;
    QString caption;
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
    const QString table = p.stores().FreqRecordSource;
    try {
        runRecordSource(QStringLiteral("SELECT DISTINCTROW * From ") + table + QStringLiteral(" WHERE (([") +
                        table + QStringLiteral("]![Radio_Stat]='") + code + QStringLiteral("'));"));
        // An empty result keeps the caption it had.
        if (p.stores().frequencySource.Recordset().RecordCount() > 0) {
            p.window.databaseGridCaption = caption;
            p.stores().frequencySource.Recordset().MoveFirst();
            p.window.notify();
        }
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::SortFreqDb()
{
    Program &p = m_program;
    const QString table = p.stores().FreqRecordSource;
    const QString field = p.stores().SortField;
    // Frequencies are text: "1000.0" must follow "99.5".
    const QString order = field == QLatin1String("Frequency") ? QStringLiteral("val(") + field + u')' : field;
    try {
        runRecordSource(QStringLiteral("SELECT * From ") + table + QStringLiteral(" Order by ") + order +
                        u';');
    } catch (const RunError &e) {
        askAboutOpenError(e);
        return false;
    }
    return true;
}

bool FrequencyDatabase::sortBy(const QString &field)
{
    m_program.stores().SortField = field;
    return SortFreqDb();
}

bool saveStartupDefault(Program &p, Setting<QString> &fileSetting, Setting<QString> &tableSetting,
                        const QString &file, const QString &table)
{
    // With the profile writer's defaults, so that putting them back changes nothing it writes.
    const QString keptFile = fileSetting.get();
    const QString keptTable = tableSetting.get();
    bool saved = false;
    try {
        fileSetting.set(file);
        tableSetting.set(table);
        saved = ActiveProfile(p).SaveProfile();
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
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

bool FrequencyDatabase::setDefaultDatabase()
{
    Program &p = m_program;
    // The table, not the search or sort shown: every preset and sort of the
    // next run is built on it.
    return saveStartupDefault(p, p.options().defaultDatabase, p.options().defaultDatabaseTableName,
                              p.stores().frequencySource.DatabaseName(),
                              tableOf(p.stores().frequencySource.RecordSource()));
}
