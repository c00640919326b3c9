/*
 * Tests FrequencyDatabase and GetFileName starting from the program as start-up leaves it in a
 * fresh install directory, with default.mdb shown through the frequency data source. Most tests
 * build a user database from template.mdb holding four stations whose frequencies sort differently
 * as text and as numbers. They open it through the scripted file and table choosers, run one
 * command (create, open, edit, preset search, sort, show all or save default) and check the data
 * source, FreqRecordSource, the grid caption and the recorded prompts. Refusals and failures must
 * leave the previous database, record source and caption as they were. The last tests save a
 * default into the profile and start a second Program on the same files.
 */
#include "store/FrequencyDatabase.h"
#include "app/StartUp.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "profile/UnwritableSettings.h"
#include "store/GetFileName.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"
#include "support/Shown.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Answer = UserPrompts::Answer;
using Icon = UserPrompts::Icon;
using Kind = ScriptedPrompts::Kind;
using Preset = FrequencyDatabase::Preset;

// The program as the user finds it after start-up in a fresh install directory.
struct Started : InstallFixture
{
    Started()
    {
        // Start-up runs before each test body; its prompts are cleared so only the command under
        // test counts.
        started = StartUp(program).run();
        prompts.clear();
    }

    bool started = false;
    // Built from the base's program, which is constructed before this member.
    FrequencyDatabase database{program.stores(),      program.window,    program.profile(),
                               program.preferences(), program.options(), program.prompts()};
    DataSource &source() { return program.stores().frequencySource; }
    RecordSet &records() { return program.stores().frequencySource.Recordset(); }

    // A column of the shown result, top to bottom.
    QStringList column(const QString &field)
    {
        QStringList values;
        RecordSet &rs = records();
        // The ordinal is looked up once, then each row up to RecordCount is read by index.
        const int ordinal = rs.fieldOrdinal(field);
        for (int i = 0; i < rs.RecordCount(); ++i)
            values << rs.valueAt(i, ordinal).toString();
        return values;
    }
};

void exec(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    // An ASSERT failure returns from this void helper at once; sqlite3_free accepts the null left
    // when no error text was set.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A user database whose frequencies sort differently as text and as numbers.
QString makeStations(const QString &file)
{
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.mdb"), file);
    // As text the frequencies sort 1000.0000, 154.4000, 462.5625, 99.5000; as numbers 99.5, 154.4,
    // 462.5625, 1000. The names mix cases, and two stations are 'PP'.
    exec(file, "DELETE FROM DefaultTable;"
               "INSERT INTO DefaultTable (Frequency, DBA_Name, City, Radio_Stat) VALUES "
               "('154.4000', 'county fire', 'Avon', 'PF'),"
               "('1000.0000', 'Beta Police', 'Cary', 'PP'),"
               "('99.5000', 'Alpha Police', 'Bath', 'PP'),"
               "('462.5625', 'Delta Taxi', 'Avon', 'BT');");
    return file;
}

// Opens a database through the menu command, choosing `table`.
bool open(Started &t, const QString &file, const QString &table = QStringLiteral("DefaultTable"))
{
    // Queued in the order openDatabase asks: first the file, then the table.
    t.prompts.answerFile(file);
    t.prompts.answerTable(table);
    return t.database.openDatabase();
}

} // namespace

TEST(GetFileName, FilterAndStartDirectoryByKind)
{
    TestProgram t;
    t.program.profile().DatabasePath = "/data/Databases/";
    t.program.profile().MapPath = "/data/Maps/";
    struct Case
    {
        const char *kind, *filter, *directory;
    };
    // bnk starts in MapPath like map; dbf starts in DatabasePath because no import path is stored
    // yet, and that directory is then saved as LastImportPath.
    const Case cases[] = {
        {"map", "Frequency Lists (*.map)|*.map", "/data/Maps/"},
        {"mdb", "DataBases (*.mdb)|*.mdb", "/data/Databases/"},
        {"bnk", "DataBases (*.bnk)|*.bnk", "/data/Maps/"},
        {"dbf", "DataBases (*.dbf)|*.dbf", "/data/Databases/"}, // nothing stored yet
    };
    for (const Case &c : cases) {
        t.prompts.clear();
        t.prompts.answerFile("/home/Ann/Radio/My Stations.MDB");
        // The chosen path keeps its capitals: Linux names are case-sensitive.
        EXPECT_EQ(GetFileName(t.program.profile(), t.program.preferences(), t.program.options(),
                              t.program.prompts(), c.kind),
                  "/home/Ann/Radio/My Stations.MDB")
            << c.kind;
        ASSERT_EQ(t.prompts.calls().size(), 1u) << c.kind;
        EXPECT_EQ(t.prompts.calls()[0].filter, c.filter) << c.kind;
        EXPECT_EQ(t.prompts.calls()[0].directory, c.directory) << c.kind;
    }
    EXPECT_EQ(t.program.preferences().LastImportPath, "/data/Databases/");

    // "dbf" starts where the last import was made, and keeps it.
    t.program.saveStartupSetting("LastImportPath", "/data/Probe Files");
    t.prompts.clear();
    // An empty answer means the dialog was cancelled: the result is empty and the stored import
    // path is not replaced.
    t.prompts.answerFile("");
    EXPECT_EQ(GetFileName(t.program.profile(), t.program.preferences(), t.program.options(),
                          t.program.prompts(), "dbf"),
              "");
    EXPECT_EQ(t.prompts.calls()[0].directory, "/data/Probe Files");
    EXPECT_EQ(t.program.preferences().LastImportPath, "/data/Probe Files");

    t.prompts.clear();
    EXPECT_EQ(GetFileName(t.program.profile(), t.program.preferences(), t.program.options(),
                          t.program.prompts(), "txt"),
              "");
    // An unknown kind opens no dialog and returns an empty name.
    EXPECT_TRUE(t.prompts.calls().empty());
}

// A name is a file name in the data directory: it can neither lead out of it
// nor reach a reserved file, and a refused name writes nothing anywhere.
TEST(FrequencyDatabase, CreateRefusesNamesThatAreNoPlainNewFileName)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString before = t.source().DatabaseName();
    const auto files = filesUnder(t.path(""));
    const QString invalid = "You did not enter a valid name for the new Frequency Database.";
    const QString reserved =
        "You cannot create a Frequency Database called template or Default. Try a different name.";
    // The reserved check ignores case ("dEfAuLt"). A name with any path part gets the invalid
    // message before the reserved check, even when it would reach default or template.
    const std::pair<QString, QString> cases[] = {
        {"", invalid},
        {"Template", reserved},
        {"dEfAuLt", reserved},
        {"./default", invalid},  // would replace the delivered stations
        {"./TEMPLATE", invalid}, // would add a blank record to every later database
        {"../outside", invalid},
        {"a/b", invalid},
        {"..", invalid},
        {"template.mdb" + QString(QChar(0)), invalid}, // the system would stop reading at the NUL
    };
    for (const auto &[name, message] : cases) {
        t.prompts.clear();
        t.prompts.answerInput(name);
        EXPECT_FALSE(t.database.createDatabase());
        EXPECT_EQ(t.prompts.messages(), QStringList{message}) << name.toStdString();
        EXPECT_EQ(t.source().DatabaseName(), before);
    }
    // No case created or changed any file under the directory.
    EXPECT_EQ(filesUnder(t.path("")), files);
}

TEST(FrequencyDatabase, CreateCopiesTheTemplateAndAddsAnEmptyRecord)
{
    Started t;
    ASSERT_TRUE(t.started);
    t.program.preferences().ScreenMode = 0;
    t.prompts.answerInput("Club Stations");
    ASSERT_TRUE(t.database.createDatabase());
    const auto input = t.prompts.calls().front();
    EXPECT_EQ(input.message.text, "Enter a name for the new Frequency Database");
    EXPECT_EQ(input.message.title, "Create New Frequency Database");
    EXPECT_EQ(input.filter, "");

    // The new file goes in the install directory with ".mdb" appended to the typed name.
    const QString file = t.install + "Club Stations.mdb";
    EXPECT_EQ(t.source().DatabaseName(), file);
    EXPECT_EQ(t.source().RecordSource(), "DefaultTable");
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    EXPECT_EQ(t.program.window.databaseGridCaption, "Frequency Database of " + file);
    // Two rows: what the template holds plus the added empty record.
    EXPECT_EQ(t.records().RecordCount(), 2);

    // The records are in the file, not only in the record set.
    DataSource reader;
    reader.setDatabaseName(file);
    reader.setRecordSource("DefaultTable");
    reader.Refresh();
    EXPECT_EQ(reader.Recordset().RecordCount(), 2);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(FrequencyDatabase, CreateWithoutTheTemplateAsksAboutTheError)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString before = t.source().DatabaseName();
    // Without the template the copy fails; Yes asks for the explanation, and the data source,
    // record source and file system are left as before.
    QFile::remove(t.install + "template.mdb");
    t.prompts.answerInput("club");
    t.prompts.answer(Answer::Yes);
    EXPECT_FALSE(t.database.createDatabase());
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"An error occurred while trying to open this database. Do you want "
                          "to know more about this error?"});
    ASSERT_EQ(t.prompts.count(Kind::Explain), 1);
    EXPECT_EQ(t.prompts.calls().back().number, 53);
    EXPECT_EQ(t.source().DatabaseName(), before);
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    EXPECT_FALSE(QFile::exists(t.install + "club.mdb"));
}

TEST(FrequencyDatabase, OpenRefusalsLeaveTheDatabaseAsItWas)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Its name contains "Defaults", which is refused as reserved, while the directory tests below
    // show that only the file's own name matters. The .txt copy holds a valid database but is
    // refused for its extension.
    const QString reserved = makeStations(t.path("Club Defaults.mdb"));
    const QString text = t.path("club.txt");
    QFile::copy(reserved, text);
    const QString before = t.source().DatabaseName();
    const QString caption = t.program.window.databaseGridCaption;
    struct Case
    {
        QString file;
        QStringList messages;
    };
    const Case cases[] = {
        {"", {}},
        {reserved,
         {"You cannot open the template or Default Frequency Databases. These are reserved for internal "
          "use."}},
        {t.install + "TEMPLATE.MDB",
         {"You cannot open the template or Default Frequency Databases. These are reserved for internal "
          "use."}},
        {text,
         {"This is not a valid frequency database. Frequency databases will have \".mdb\" extensions."}},
    };
    for (const Case &c : cases) {
        t.prompts.clear();
        t.prompts.answerFile(c.file);
        EXPECT_FALSE(t.database.openDatabase());
        EXPECT_EQ(t.prompts.messages(), c.messages) << c.file.toStdString();
        // SelectedFile takes the chosen path even when it is refused or empty.
        EXPECT_EQ(t.program.stores().SelectedFile, c.file);
        // Refused files never reach the table chooser.
        EXPECT_EQ(t.prompts.count(Kind::Table), 0);
        EXPECT_EQ(t.source().DatabaseName(), before);
        EXPECT_EQ(t.program.window.databaseGridCaption, caption);
    }
}

// A home or data directory may hold the reserved words; only the file's own name counts.
TEST(FrequencyDatabase, ReservedWordsInDirectoriesDoNotCount)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Both directory names hold a reserved word; the file name club.mdb does not.
    QDir().mkpath(t.path("default home/Templates"));
    const QString club = makeStations(t.path("default home/Templates/club.mdb"));
    ASSERT_TRUE(open(t, club));
    EXPECT_EQ(t.source().DatabaseName(), club);
    EXPECT_TRUE(t.database.editDatabase());
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
}

TEST(FrequencyDatabase, TableOfARecordSource)
{
    // Plain names, brackets included, come back unchanged. From a SELECT the word after From is
    // taken whatever its case, with brackets stripped and leading spaces ignored.
    const std::pair<const char *, const char *> cases[] = {
        {"DefaultTable", "DefaultTable"},
        {"SelectedStations", "SelectedStations"}, // a table, not a SELECT
        {"[My Stations]", "[My Stations]"},
        {"SELECT DISTINCTROW * From Club WHERE (([Club]![Radio_Stat]='PP'));", "Club"},
        {"SELECT * From Club Order by val(Frequency);", "Club"},
        {"select * from [My Stations] order by City;", "My Stations"},
        {"  SELECT * FROM Club;", "Club"},
    };
    for (const auto &[source, table] : cases)
        EXPECT_EQ(FrequencyDatabase::tableOf(source), table) << source;
}

TEST(FrequencyDatabase, OpenOffersTheUserTablesAndShowsTheOneChosen)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeStations(t.path("Club.MDB")); // capitals in the extension too
    exec(file, "CREATE TABLE Repeaters (Frequency TEXT, DBA_Name TEXT);"
               "INSERT INTO Repeaters VALUES ('146.9400', 'Hill Repeater');");

    ASSERT_TRUE(open(t, file, "Repeaters"));
    const auto &calls = t.prompts.calls();
    const auto chooser =
        std::find_if(calls.begin(), calls.end(), [](const auto &c) { return c.kind == Kind::Table; });
    ASSERT_NE(chooser, calls.end());
    // The AUTOINCREMENT table's bookkeeping table sqlite_sequence is left out of the choice.
    EXPECT_EQ(chooser->tables, (QStringList{"DefaultTable", "Repeaters"})); // no sqlite_sequence
    EXPECT_EQ(t.program.stores().SelectedFile, file);
    EXPECT_EQ(t.source().DatabaseName(), file);
    EXPECT_EQ(t.source().RecordSource(), "Repeaters");
    EXPECT_EQ(t.program.stores().FreqRecordSource, "Repeaters");
    // After open the caption is the bare path, unlike create's "Frequency Database of " prefix.
    EXPECT_EQ(t.program.window.databaseGridCaption, file);
    EXPECT_EQ(t.column("DBA_Name"), QStringList{"Hill Repeater"});
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(FrequencyDatabase, NoTableChosenKeepsThePreviousDatabase)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString club = makeStations(t.path("club.mdb"));
    ASSERT_TRUE(open(t, club));
    // Only the engine's own table is left.
    const QString bare = t.path("bare.mdb");
    // Creating an AUTOINCREMENT table adds sqlite_sequence, which stays after the table is
    // dropped, so the file holds only the engine's own table.
    exec(
        bare,
        "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO t DEFAULT VALUES; DROP TABLE t;");
    t.prompts.clear();

    EXPECT_FALSE(open(t, bare, ""));
    // calls()[0] is the file chooser and calls()[1] the table chooser, given an empty list.
    EXPECT_EQ(t.prompts.calls()[1].tables, QStringList{});
    EXPECT_EQ(t.prompts.messages(), QStringList{"You must specify a valid table name."});
    EXPECT_EQ(t.source().DatabaseName(), club);
    EXPECT_EQ(t.source().RecordSource(), "DefaultTable");
    EXPECT_EQ(t.records().RecordCount(), 4);
}

TEST(FrequencyDatabase, OpenFailureAsksAboutTheErrorAndKeepsTheDatabase)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString club = makeStations(t.path("club.mdb"));
    ASSERT_TRUE(open(t, club));
    // A search is shown before the failure, so the kept state includes a SELECT source and the
    // police caption.
    t.database.presetSearch(Preset::Police);
    const QString source = t.source().RecordSource();
    const QString broken = t.path("broken.mdb");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is not a SQLite database at all, so opening it fails in the engine.
    f.write("these are not stations");
    f.close();
    t.prompts.clear();

    t.prompts.answerFile(broken);
    t.prompts.answer(Answer::Yes);
    EXPECT_FALSE(t.database.openDatabase());
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "An error occurred while trying to open this database. Do you want to know more about "
              "this error?");
    EXPECT_EQ(boxes[0].title, "Initialization Error");
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    ASSERT_EQ(t.prompts.count(Kind::Explain), 1);
    EXPECT_GT(t.prompts.calls().back().number, 3000);
    EXPECT_EQ(t.source().DatabaseName(), club);
    EXPECT_EQ(t.source().RecordSource(), source);
    EXPECT_EQ(t.program.window.databaseGridCaption, "Police Frequencies");
    // Refreshing re-runs the kept police search: two rows.
    t.source().Refresh();
    EXPECT_EQ(t.records().RecordCount(), 2);
}

TEST(FrequencyDatabase, EditModeOnlyForAUserDatabaseNotYetInIt)
{
    Started t;
    ASSERT_TRUE(t.started);
    EXPECT_FALSE(t.database.editDatabase()); // start-up shows default.mdb
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"You cannot edit the \"default\" or \"template\" databases."});
    EXPECT_FALSE(t.program.stores().editingDatabase());

    ASSERT_TRUE(open(t, makeStations(t.path("club.mdb"))));
    t.prompts.clear();
    QList<bool> told;
    // Records every editingDatabaseChanged signal, so a refused second call can be seen to emit
    // nothing.
    QObject::connect(&t.program.stores(), &Stores::editingDatabaseChanged, [&](bool on) { told << on; });
    EXPECT_TRUE(t.database.editDatabase());
    EXPECT_TRUE(t.program.stores().editingDatabase());
    EXPECT_EQ(told, QList<bool>{true});
    EXPECT_FALSE(t.database.editDatabase());
    EXPECT_EQ(t.prompts.messages(), QStringList{"You are already in the EDIT mode."});
    EXPECT_EQ(told, QList<bool>{true});
}

TEST(FrequencyDatabase, PresetsSelectTheirServiceFromTheWholeTable)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString club = makeStations(t.path("club.mdb"));
    ASSERT_TRUE(open(t, club));

    ASSERT_TRUE(t.database.presetSearch(Preset::Police));
    EXPECT_EQ(t.source().RecordSource(),
              "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));");
    // The 'PP' stations come in table order, Beta then Alpha, while FreqRecordSource still names
    // the table.
    EXPECT_EQ(t.column("DBA_Name"), (QStringList{"Beta Police", "Alpha Police"}));
    EXPECT_EQ(t.program.window.databaseGridCaption, "Police Frequencies");
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");

    // Fire searches the whole table again, not the police result.
    t.records().MoveLast();
    ASSERT_TRUE(t.database.presetSearch(Preset::Fire));
    EXPECT_EQ(t.column("DBA_Name"), QStringList{"county fire"});
    EXPECT_EQ(t.program.window.databaseGridCaption, "Fire Frequencies");

    // No medical stations: an empty grid under the old caption.
    ASSERT_TRUE(t.database.presetSearch(Preset::EmergencyMedical));
    EXPECT_EQ(t.source().RecordSource(),
              "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PM'));");
    EXPECT_EQ(t.records().RecordCount(), 0);
    EXPECT_EQ(t.program.window.databaseGridCaption, "Fire Frequencies");

    // Show all returns to the table itself, on its first row, captioned with the file path.
    ASSERT_TRUE(t.database.showAll());
    EXPECT_EQ(t.source().RecordSource(), "DefaultTable");
    EXPECT_EQ(t.records().RecordCount(), 4);
    EXPECT_EQ(t.records().AbsolutePosition(), 0);
    EXPECT_EQ(t.program.window.databaseGridCaption, club);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(FrequencyDatabase, SortsShowTheWholeTableInOrder)
{
    Started t;
    ASSERT_TRUE(t.started);
    ASSERT_TRUE(open(t, makeStations(t.path("club.mdb"))));
    ASSERT_TRUE(t.database.presetSearch(Preset::Police));
    struct Case
    {
        const char *field, *source, *column;
        QStringList order;
    };
    // val() sorts numerically: 99.5000 comes first, where text order would start with 1000.0000.
    // "county fire" falls between Beta and Delta, so names are compared without regard to case.
    // Every sort covers all four rows even though the police search was shown.
    const Case cases[] = {
        {"Frequency",
         "SELECT * From DefaultTable Order by val(Frequency);",
         "Frequency",
         {"99.5000", "154.4000", "462.5625", "1000.0000"}},
        {"DBA_Name",
         "SELECT * From DefaultTable Order by DBA_Name;",
         "DBA_Name",
         {"Alpha Police", "Beta Police", "county fire", "Delta Taxi"}}, // without regard to case
        {"City", "SELECT * From DefaultTable Order by City;", "City", {"Avon", "Avon", "Bath", "Cary"}},
        {"Radio_Stat",
         "SELECT * From DefaultTable Order by Radio_Stat;",
         "Radio_Stat",
         {"BT", "PF", "PP", "PP"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(t.database.sortBy(c.field)) << c.field;
        EXPECT_EQ(t.program.stores().SortField, c.field);
        EXPECT_EQ(t.source().RecordSource(), c.source);
        EXPECT_EQ(t.column(c.column), c.order) << c.field;
        EXPECT_EQ(t.program.window.databaseGridCaption, "Police Frequencies"); // unchanged
    }
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");

    // Unsorted: the table in its own order.
    ASSERT_TRUE(t.database.showAll());
    // The table's own order is insertion order, as given to makeStations.
    EXPECT_EQ(t.column("Frequency"), (QStringList{"154.4000", "1000.0000", "99.5000", "462.5625"}));
}

TEST(FrequencyDatabase, EngineFailureOfASortKeepsTheShownResult)
{
    Started t;
    ASSERT_TRUE(t.started);
    ASSERT_TRUE(open(t, makeStations(t.path("club.mdb"))));
    t.prompts.clear();
    t.prompts.answer(Answer::No);
    // A field that does not exist makes the engine fail; No declines the explanation, and the
    // shown table stays.
    EXPECT_FALSE(t.database.sortBy("NoSuchField"));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"An error occurred while trying to open this database. Do you want "
                          "to know more about this error?"});
    EXPECT_EQ(t.prompts.count(Kind::Explain), 0);
    EXPECT_EQ(t.source().RecordSource(), "DefaultTable");
    EXPECT_EQ(t.records().RecordCount(), 4);
}

// The default keeps the table, not the search or sort shown: every preset and
// sort of the next run is built on it.
TEST(FrequencyDatabase, DefaultSavedDuringASearchOrSortKeepsItsTable)
{
    const std::function<bool(FrequencyDatabase &)> shown[] = {
        [](FrequencyDatabase &db) { return db.presetSearch(Preset::Fire); },
        [](FrequencyDatabase &db) { return db.sortBy("Frequency"); },
    };
    // A fresh Started for each case keeps the runs independent of each other.
    for (const auto &show : shown) {
        Started t;
        ASSERT_TRUE(t.started);
        const QString club = makeStations(t.path("club.mdb"));
        ASSERT_TRUE(open(t, club));
        ASSERT_TRUE(show(t.database));
        ASSERT_TRUE(t.database.setDefaultDatabase(profileSaver(t.program)));
        EXPECT_TRUE(t.prompts.messages().isEmpty());
        EXPECT_EQ(t.program.startupSetting("DefaultDatabase", ""), club);
        EXPECT_EQ(t.program.startupSetting("DefaultDatabaseTableName", ""), "DefaultTable");
        QFile profile(t.install + "PRO2032.dat");
        ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
        // The profile stores each setting as a ";Key" line followed by its value, with CRLF line
        // ends.
        EXPECT_TRUE(QString::fromLocal8Bit(profile.readAll())
                        .contains(";DefaultDatabase\r\n" + club +
                                  "\r\n;DefaultDatabaseTableName\r\n"
                                  "DefaultTable\r\n"));

        // The next run, on the same settings and install directory.
        Program next(t.prompts, t.serial, t.parallel, t.clock, t.path("config"));
        t.prompts.clear();
        ASSERT_TRUE(StartUp(next).run());
        EXPECT_EQ(next.stores().frequencySource.DatabaseName(), club);
        EXPECT_EQ(next.stores().frequencySource.Recordset().RecordCount(), 4);
        ASSERT_TRUE(FrequencyDatabase(next.stores(), next.window, next.profile(), next.preferences(),
                                      next.options(), next.prompts())
                        .presetSearch(Preset::Police));
        // Two police rows prove the next run's preset searched the whole table, not the Fire
        // result or the sorted view.
        EXPECT_EQ(next.stores().frequencySource.Recordset().RecordCount(), 2);
        EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    }
}

// Profiles written before kept the SQL of the search or sort shown; start-up
// opens its table and the settings follow.
TEST(FrequencyDatabase, StartUpTakesTheTableOfAStoredSearch)
{
    // The second form puts the table in brackets, which start-up must also resolve to
    // DefaultTable.
    const char *stored[] = {
        "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));",
        "SELECT * From [DefaultTable] Order by val(Frequency);",
    };
    for (const char *search : stored) {
        InstallFixture t;
        const QString club = makeStations(t.path("club.mdb"));
        QFile profile(t.install + "PRO2032.dat");
        ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
        QByteArray text = profile.readAll();
        profile.close();
        // A fresh install's profile names default.mdb and DefaultTable; this text is replaced by
        // the club file and a stored SQL search.
        const QByteArray from =
            ";DefaultDatabase\r\ndefault.mdb\r\n;DefaultDatabaseTableName\r\nDefaultTable\r\n";
        ASSERT_TRUE(text.contains(from));
        text.replace(from, ";DefaultDatabase\r\n" + club.toLocal8Bit() + "\r\n;DefaultDatabaseTableName\r\n" +
                               search + "\r\n");
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        profile.write(text);
        profile.close();

        ASSERT_TRUE(StartUp(t.program).run()) << search;
        EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
        EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), "DefaultTable") << search;
        EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
        EXPECT_EQ(t.program.stores().frequencySource.Recordset().RecordCount(), 4);
        // Start-up also rewrites the stored setting to the bare table name.
        EXPECT_EQ(t.program.startupSetting("DefaultDatabaseTableName", ""), "DefaultTable");
        ASSERT_TRUE(FrequencyDatabase(t.program.stores(), t.program.window, t.program.profile(),
                                      t.program.preferences(), t.program.options(), t.program.prompts())
                        .presetSearch(Preset::Fire));
        // Only county fire is 'PF', so one row shows the search ran on the whole table.
        EXPECT_EQ(t.program.stores().frequencySource.Recordset().RecordCount(), 1);
    }
}

// A default that cannot be written changes nothing: the settings keep naming
// what the profile names.
TEST(FrequencyDatabase, DefaultThatCannotBeSavedLeavesSettingsAndProfile)
{
    Started t;
    ASSERT_TRUE(t.started);
    ASSERT_TRUE(open(t, makeStations(t.path("club.mdb"))));
    QFile profile(t.install + "PRO2032.dat");
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    const QByteArray before = profile.readAll();
    profile.close();

    // A sequence step that names no key stops the profile writer.
    ASSERT_TRUE(t.program.keySetup.load(t.program));
    // Any key name that the writer refuses would do here; the writer rejects this step.
    t.program.keySetup.scanSequence << "LIMT";
    t.prompts.clear();
    EXPECT_FALSE(t.database.setDefaultDatabase(profileSaver(t.program)));
    EXPECT_EQ(t.prompts.messages().last(),
              "There is an illegal entry in the configuration. The file was not saved.");
    // Both settings still name what the profile names: default.mdb and DefaultTable.
    EXPECT_EQ(t.program.startupSetting("DefaultDatabase", ""), "default.mdb");
    EXPECT_EQ(t.program.startupSetting("DefaultDatabaseTableName", ""), "DefaultTable");
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll(), before);
    profile.close();

    // Settings that cannot be written are told, not thrown.
    t.program.keySetup.scanSequence.removeLast();
    {
        // The settings file cannot be written while this object lives; the block ends its lifetime
        // before the profile is checked again.
        UnwritableSettings unwritable(t.path("config/Dialoom.ini"));
        t.prompts.clear();
        t.prompts.answer(Answer::No);
        EXPECT_FALSE(t.database.setDefaultDatabase(profileSaver(t.program)));
        // Exactly the configuration-save error is shown, answered No, with nothing thrown.
        expectShown(t.prompts, {saveConfigurationError()});
    }
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    // Neither failure changed a byte of the profile.
    EXPECT_EQ(profile.readAll(), before);
}
