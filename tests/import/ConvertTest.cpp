/*
 * Tests how DatabaseImport turns vendor dBase tables (Probe, Percon, ScannerBase, FRS and Grove
 * layouts) into stations appended to the user's database. The Convert fixture copies the template
 * database, opens it in the frequency data source and makes a directory for vendor files. Each
 * test writes DbfTable files there, queues the file and table answers on the scripted prompts,
 * calls importEntry, then reads the destination back with SQL. The recorded prompt calls
 * (messages, progress texts, busy and beep) are checked for the order and wording the user sees.
 */
#include "DbfTable.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/AppendWalk.h"
#include "import/DatabaseImport.h"
#include "store/FrequencyDatabase.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Answer = UserPrompts::Answer;
using Entry = DatabaseImport::Entry;
using Kind = ScriptedPrompts::Kind;

// Compared verbatim against prompts.messages(), so the leading blanks are part of the expected
// text.
const QString complete = QStringLiteral("              Conversion Complete");

// Every field of a station but Channel, as SQLite quotes it.
const char *const rowSql =
    "SELECT quote(Frequency)||','||quote(Callsign)||','||quote(DBA_Name)||','||quote(City)||','||"
    "quote(County)||','||quote(State)||','||quote(Latitude)||','||quote(Longitude)||','||"
    "quote(Radio_Stat)||','||quote(Class_Stat)||','||Priority||','||Lockout||','||Delay||','||"
    "quote(Mode)||','||quote(PLTone)||','||quote(Spare1)||','||quote(Spare2)||','||Spare3||','||"
    "Spare4||','||quote(Spare5)||','||quote(Spare6) FROM DefaultTable WHERE Channel > 1 ORDER BY Channel";

// A user database made from the template (its one blank record is Channel 1),
// open in the frequency data source, and a directory for the vendors' tables.
struct Convert : InstallFixture, ::testing::Test
{
    // Built from the same program object the tests change, so scripted prompts, preferences and
    // the run's EscPressed flag reach the importer.
    DatabaseImport importer{program.stores(),  program.window,    program.profile(), program.preferences(),
                            program.options(), program.prompts(), program.run()};
    QString database = path(QStringLiteral("My Stations.mdb"));
    QString tables = path(QStringLiteral("vendor files"));

    // The order matters: preferences and profile point at the install directory first, then the
    // template copy is opened, so every test starts with one blank record at Channel 1.
    Convert()
    {
        // The install directory holds the template and default databases;
        // TheDefaultDatabaseIsNoDestination renames the default one there.
        program.preferences().InstallPath = install;
        program.profile().DatabasePath = install;
        copyStoreFile(install + QStringLiteral("template.mdb"), database);
        openDatabase(database);
        QDir().mkpath(tables);
    }

    // Sets the database and record source before Refresh, so the grid's record set reflects both.
    // FreqRecordSource is always set to DefaultTable, even when source is a query, as in
    // ASearchOrSortOnShowAppendsToTheTableBehindIt.
    void openDatabase(const QString &file, const QString &source = QStringLiteral("DefaultTable"))
    {
        program.stores().frequencySource.setDatabaseName(file);
        program.stores().frequencySource.setRecordSource(source);
        program.stores().frequencySource.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }

    // Returns the full path so it can be fed directly to run() as the file chooser's answer.
    QString write(const DbfTable &table, const QString &name)
    {
        const QString file = tables + u'/' + name;
        table.write(file);
        return file;
    }

    // Queues the file answer, then the table answer, in the order importEntry asks for them.
    // Returns importEntry's result, which is true only when the conversion runs to completion.
    bool run(Entry entry, const QString &file, const QString &table)
    {
        prompts.answerFile(file);
        prompts.answerTable(table);
        return importer.importEntry(entry);
    }

    // One comma-joined line per added station, in Channel order; the template's blank Channel 1 is
    // left out.
    QStringList added() const { return queryColumn(database, QString::fromLatin1(rowSql)); }
    int count() const
    {
        // Counts all rows, including the template's blank record, so a table with nothing added
        // gives 1.
        return queryColumn(database, QStringLiteral("SELECT count(*) FROM DefaultTable")).value(0).toInt();
    }
    // Each entry is the progress title and text joined by '|'. An entry of just "|" is a call with
    // both empty, which the tests read as the status window closing.
    QStringList progressTexts() const
    {
        QStringList out;
        for (const auto &c : prompts.calls())
            if (c.kind == Kind::Progress)
                out << c.message.title + u'|' + c.filter;
        return out;
    }
};

// Probe field positions.
enum Probe {
    // Positions within probeRow's 18 columns. Column 7 and column 12 get filler in probeRow, so a
    // mapping that reads them would show up in the expected rows.
    PBank = 0,
    PFrequency = 1,
    PTone = 2,
    PMode = 3,
    PName = 4,
    PDelay = 5,
    PLockout = 6,
    PService = 10,
    PCallsign = 11,
    PCity = 13,
    PState = 14,
    PCounty = 15,
    PLat = 16,
    PLong = 17
};

// The files this process holds open.
int openFiles()
{
    // Counted before and after an import attempt to show that every file the attempt opened was
    // closed again.
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Delay true and Lockout false come out as -1 and 0 in the destination (see the Probe case in
// EachFormatCopiesItsFieldsByPosition).
QVector<QVariant> probeRow(double frequency, const QString &mode, const QString &callsign = "KA1")
{
    return rowWith(18, {{PBank, 1},
                        {PFrequency, frequency},
                        {PTone, "100.0"},
                        {PMode, mode},
                        {PName, "City of Boston"},
                        {PDelay, true},
                        {PLockout, false},
                        {7, "xx7"},
                        {PService, "PF"},
                        {PCallsign, callsign},
                        {12, "x12"},
                        {PCity, "Boston"},
                        {PState, "MA"},
                        {PCounty, "Suffolk"},
                        {PLat, "42.3601N"},
                        {PLong, "71.0589W"}});
}

// The expected rows show each layout's mapping. Probe mode "N" becomes 2 and Delay becomes -1.
// Percon and ScannerBase share one layout, taking the tone from column 29. FRS mode "W" becomes 3,
// with the tone in column 5. Grove strips the leading blanks from "  162.5500" and fills
// Class_Stat from column 7.
TEST_F(Convert, EachFormatCopiesItsFieldsByPosition)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "N")};

    DbfTable percon = perconTable();
    // Every column the mapping should skip holds "unused", so a wrong position would surface in
    // the expected text.
    QVector<QVariant> perconRow(30, QStringLiteral("unused"));
    const QList<QPair<int, QVariant>> perconValues = {
        {0, 460.125}, {1, "WPXY123"}, {2, "County Fire"}, {6, "PF"},      {8, "Salem"},
        {9, "Essex"}, {10, "MA"},     {11, "42.51N"},     {12, "70.89W"}, {29, "CTCSS 1"}};
    for (const auto &[at, value] : perconValues)
        perconRow[at] = value;
    percon.rows = {perconRow};

    DbfTable frs = frsTable();
    QVector<QVariant> frsRow(15, QStringLiteral("unused"));
    const QList<QPair<int, QVariant>> frsValues = {{3, 462.5625},  {4, "WQAB1"},   {5, "67.0"},    {6, "W"},
                                                   {7, "Family"},  {9, "Trenton"}, {10, "Mercer"}, {11, "NJ"},
                                                   {12, "40.22N"}, {13, "74.76W"}, {14, "GMRS"}};
    for (const auto &[at, value] : frsValues)
        frsRow[at] = value;
    frs.rows = {frsRow};

    DbfTable grove = groveTable();
    grove.rows = {{"Worcester", "  162.5500", "WX", "NOAA Weather", "MA", "WXJ39", "Worcester", "FB2",
                   "42.27N", "71.80W", "120", "1000", "16K0F3E"}};

    const struct
    {
        Entry entry;
        DbfTable table;
        const char *expected;
    } cases[] = {
        {Entry::Probe, probe,
         "'154.43','KA1','City of Boston','Boston','Suffolk','MA','42.3601N','71.0589W','PF',NULL,0,0,-1,2,"
         "'100.0',NULL,NULL,0,0,0,0"},
        {Entry::Percon, percon,
         "'460.125','WPXY123','County Fire','Salem','Essex','MA','42.51N','70.89W','PF',NULL,0,0,0,0,"
         "'CTCSS 1',NULL,NULL,0,0,0,0"},
        {Entry::ScannerBase, percon,
         "'460.125','WPXY123','County Fire','Salem','Essex','MA','42.51N','70.89W','PF',NULL,0,0,0,0,"
         "'CTCSS 1',NULL,NULL,0,0,0,0"},
        {Entry::Frs, frs,
         "'462.5625','WQAB1','Family','Trenton','Mercer','NJ','40.22N','74.76W','GMRS',NULL,0,0,0,3,'67.0',"
         "NULL,NULL,0,0,0,0"},
        {Entry::Grove, grove,
         "'162.5500','WXJ39','NOAA "
         "Weather','Worcester','Worcester','MA','42.27N','71.80W','WX','FB2',0,0,0,0,"
         "NULL,NULL,NULL,0,0,0,0"},
    };
    // One destination, cleared per case, so added() must hold exactly that case's single row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Leaves only the blank Channel 1. The Refresh lets the open data source see the deletion
        // before the next append.
        execOnStore(database, QStringLiteral("DELETE FROM DefaultTable WHERE Channel > 1"));
        program.stores().frequencySource.Refresh();
        prompts.clear();
        // The same file name is rewritten for each case; the table answer "VENDOR" names it.
        const QString file = write(c.table, QStringLiteral("VENDOR.DBF"));
        ASSERT_TRUE(run(c.entry, file, QStringLiteral("VENDOR")));
        EXPECT_EQ(added(), QStringList{QString::fromLatin1(c.expected)});
        EXPECT_EQ(prompts.messages(), QStringList{complete});
        EXPECT_TRUE(prompts.allAnswersUsed());
    }
    // ImportFormat keeps the word of the last run, here the Grove case.
    EXPECT_EQ(program.stores().ImportFormat, "GROVE");
}

// Only the capital letters A, N and W give modes 1, 2 and 3. Lower case, empty and any other
// letter give 0. The same holds for Probe's column 3 and FRS's column 6.
TEST_F(Convert, ModeLettersCountTheirCase)
{
    const struct
    {
        const char *letter;
        int mode;
    } cases[] = {{"A", 1}, {"N", 2}, {"W", 3}, {"a", 0}, {"n", 0}, {"w", 0}, {"", 0}, {"F", 0}};
    DbfTable probe = probeTable();
    DbfTable frs = frsTable();
    for (const auto &c : cases) {
        probe.rows.append(probeRow(150, QString::fromLatin1(c.letter)));
        // FRS rows use frequency 151 and probe rows 150, so the two queries below separate the two
        // runs.
        frs.rows.append(rowWith(15, {{3, 151.0}, {6, QString::fromLatin1(c.letter)}}));
    }
    ASSERT_TRUE(run(Entry::Probe, write(probe, "probe.dbf"), "probe"));
    ASSERT_TRUE(run(Entry::Frs, write(frs, "frs.dbf"), "frs"));
    QStringList expected;
    for (const auto &c : cases)
        expected << QString::number(c.mode);
    EXPECT_EQ(queryColumn(database, "SELECT Mode FROM DefaultTable WHERE Frequency = '150' ORDER BY Channel"),
              expected);
    EXPECT_EQ(queryColumn(database, "SELECT Mode FROM DefaultTable WHERE Frequency = '151' ORDER BY Channel"),
              expected);
}

// A numeric field gives its value as plain text: 154.25 stays "154.25" and 46.0 becomes "46". A
// text field loses only its leading blanks, so "155.1 MHz" keeps its unit.
TEST_F(Convert, GroveFrequencyBecomesTextWithoutLeadingBlanks)
{
    DbfTable asNumbers = groveTable();
    // Makes the frequency a numeric field of width 10 with 4 decimals, instead of the layout's own
    // type.
    asNumbers.fields[1] = {"FREQUENCY", 'N', 10, 4};
    asNumbers.rows = {rowWith(13, {{1, 154.25}}), rowWith(13, {{1, 46.0}})};
    DbfTable asText = groveTable();
    asText.rows = {rowWith(13, {{1, "   453.2000"}}), rowWith(13, {{1, "155.1 MHz"}})};
    ASSERT_TRUE(run(Entry::Grove, write(asNumbers, "numbers.dbf"), "numbers"));
    ASSERT_TRUE(run(Entry::Grove, write(asText, "text.dbf"), "text"));
    EXPECT_EQ(queryColumn(database, "SELECT '[' || Frequency || ']' FROM DefaultTable WHERE Channel > 1 "
                                    "ORDER BY Channel"),
              (QStringList{"[154.25]", "[46]", "[453.2000]", "[155.1 MHz]"}));
}

TEST_F(Convert, TextsKeepEveryCharacter)
{
    DbfTable probe = probeTable();
    // Two adjacent literals are needed because "\xe5b" would be read as one hex escape, 'b' being
    // a hex digit.
    for (const char *name : {"Fire Department of Springfield", "Caf\xe9 M\xfcller", "Ox",
                             "Bl\xe5"
                             "b\xe6r"})
        probe.rows.append(probeRow(150, "N", QString::fromLatin1(name)));
    ASSERT_TRUE(run(Entry::Probe, write(probe, "names.dbf"), "names"));
    // The expected callsigns are cut to eight characters ("Fire Dep"). Latin-1 bytes come back as
    // the matching Unicode characters.
    EXPECT_EQ(queryColumn(database, "SELECT Callsign FROM DefaultTable WHERE Channel > 1 ORDER BY Channel"),
              (QStringList{"Fire Dep", QString::fromUtf8("Café Mül"), "Ox", QString::fromUtf8("Blåbær")}));
}

// Covers a whole run: file chooser, table list, progress, beep, completion message, and the state
// left behind. A second run then shows that a later run appends.
TEST_F(Convert, ARunAsksForFileAndTableShowsTheCountAndAppends)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A", "KA1"), probeRow(155.1, "N", "KB2"), probeRow(156.2, "W", "KC3")};
    // Marks the second row (KB2) as deleted. The progress text counts only 2 records, and only KA1
    // and KC3 arrive.
    probe.deleted = {1};
    const QString file = write(probe, QStringLiteral("Probe.DBF"));
    write(DbfTable::textFields(2), QStringLiteral("another.dbf"));
    write(DbfTable::textFields(2), QStringLiteral("Zeta.Dbf"));
    // The temporary QFile creates an empty non-dBase file and closes it at the end of the
    // statement. Its absence from the table list shows that only .dbf files, in any letter case,
    // are offered.
    QFile(tables + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

    ASSERT_TRUE(run(Entry::Probe, file, QStringLiteral("Probe")));

    const auto &calls = prompts.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, Kind::File);
    EXPECT_EQ(calls[0].filter, "DataBases (*.dbf)|*.dbf");
    EXPECT_EQ(calls[1].kind, Kind::Table);
    // Table names are the file names without extension, sorted without regard to case.
    EXPECT_EQ(calls[1].tables, (QStringList{"another", "Probe", "Zeta"}));
    EXPECT_EQ(progressTexts().first(),
              "Converting Database|This may take several minutes!\n2 Records to convert.\n0 of 2");
    EXPECT_EQ(progressTexts().last(), "|"); // closed
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    EXPECT_EQ(prompts.messages(), QStringList{complete});
    // The deleted record is not converted; the grid's record set holds the new rows.
    EXPECT_EQ(queryColumn(database, "SELECT Callsign FROM DefaultTable WHERE Channel > 1 ORDER BY Channel"),
              (QStringList{"KA1", "KC3"}));
    // Three records: the template's blank one plus the two converted ones, with the grid moved to
    // the first record.
    EXPECT_EQ(program.stores().frequencySource.Recordset().RecordCount(), 3);
    EXPECT_EQ(program.stores().frequencySource.Recordset().AbsolutePosition(), 0);
    EXPECT_FALSE(program.stores().importSource.hasRecordset());
    EXPECT_EQ(program.stores().ImportFormat, "PROBE");
    // The Probe entry keeps the directory for the next file chooser.
    EXPECT_EQ(program.preferences().LastImportPath, tables);
    EXPECT_EQ(program.startupSetting("LastImportPath", ""), tables);

    // Every run appends.
    prompts.clear();
    ASSERT_TRUE(run(Entry::Probe, file, QStringLiteral("Probe")));
    EXPECT_EQ(prompts.calls()[0].directory, tables);
    // 1 blank + 2 from the first run + 2 from this one.
    EXPECT_EQ(count(), 5);
}

// A Percon run neither saves its directory nor overwrites the saved one, yet its chooser still
// starts in the saved directory.
TEST_F(Convert, OnlyTheProbeEntryRemembersTheDirectory)
{
    program.saveStartupSetting("LastImportPath", "/somewhere");
    DbfTable percon = perconTable();
    ASSERT_TRUE(run(Entry::Percon, write(percon, "p.dbf"), "p"));
    EXPECT_EQ(program.startupSetting("LastImportPath", ""), "/somewhere");
    EXPECT_EQ(prompts.calls()[0].directory, "/somewhere");
}

// Every refusal happens before the table list is asked for, and nothing is added.
TEST_F(Convert, RefusedFilesChangeNothing)
{
    const QString reserved =
        "You cannot open the template or Default Frequency Databases. These are reserved for internal use.";
    const auto wrong = [](const char *name) {
        return QStringLiteral("This is not a valid %1 frequency database. Frequency databases will have "
                              "\".dbf\" extensions.")
            .arg(QString::fromLatin1(name));
    };
    // An empty file answer is a cancelled chooser: false with no message. "Template" and "DEFAULT"
    // anywhere in the file name, in any case, are reserved. Any extension other than .dbf, or
    // none, gives the format-specific message, spelled as each entry names its format.
    const struct
    {
        Entry entry;
        QString file;
        QString message; // empty: nothing is shown
    } cases[] = {
        {Entry::Probe, "", ""},
        {Entry::Probe, tables + "/Template.dbf", reserved},
        {Entry::Percon, tables + "/my_DEFAULT_list.dbf", reserved},
        {Entry::Probe, tables + "/stations.txt", wrong("Probe")},
        {Entry::Percon, tables + "/stations.mdb", wrong("PERCON")},
        {Entry::Frs, tables + "/stations.db", wrong("FRS")},
        {Entry::Grove, tables + "/stations.dbx", wrong("Grove")},
        {Entry::ScannerBase, tables + "/stations", wrong("ScannerBase")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prompts.clear();
        prompts.answerFile(c.file);
        EXPECT_FALSE(importer.importEntry(c.entry));
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(prompts.count(Kind::Table), 0);
    }
    EXPECT_EQ(count(), 1);
}

// Only the file name is checked for reserved words; a directory named "default files" is accepted
// and the record is added.
TEST_F(Convert, ReservedWordsInTheDirectoriesDoNotCount)
{
    const QString folder = path("default files");
    QDir().mkpath(folder);
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A")};
    probe.write(folder + "/probe.dbf");
    EXPECT_TRUE(run(Entry::Probe, folder + "/probe.dbf", "probe"));
    EXPECT_EQ(count(), 2);
}

// When the open destination is the default database, the run stops before the busy state is set.
// It leaves that database's row count untouched and never opens the import source.
TEST_F(Convert, TheDefaultDatabaseIsNoDestination)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A")};
    const QString file = write(probe, "probe.dbf");
    const QString defaultDb = install + QStringLiteral("DEFAULT.mdb"); // compared without case
    // Renamed so that the open path differs in case from "default.mdb", showing the comparison
    // ignores case.
    QFile::rename(install + "default.mdb", defaultDb);
    openDatabase(defaultDb);
    const int before = queryColumn(defaultDb, "SELECT count(*) FROM DefaultTable").value(0).toInt();
    EXPECT_FALSE(run(Entry::Probe, file, "probe"));
    EXPECT_EQ(prompts.messages(), QStringList{"You must first create or open a Destination Database"});
    EXPECT_EQ(queryColumn(defaultDb, "SELECT count(*) FROM DefaultTable").value(0).toInt(), before);
    EXPECT_FALSE(program.stores().importSource.hasRecordset());
    EXPECT_EQ(prompts.count(Kind::Busy), 0);
}

// Sets up the import source by hand and calls convert() directly, skipping the chooser. The format
// word must match exactly, so lower-case "probe" gives "Unknown Source Type". No record is added,
// and the import source is closed again.
TEST_F(Convert, AnUnknownFormatWordIsRefused)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A")};
    write(probe, "probe.dbf");
    program.stores().importSource.setDatabaseName(tables);
    program.stores().importSource.setConnect("Dbase IV");
    program.stores().importSource.setRecordSource("probe");
    program.stores().importSource.Refresh();
    program.stores().ImportFormat = "probe"; // compared exactly
    EXPECT_FALSE(importer.convert());
    EXPECT_EQ(prompts.messages(), QStringList{"Unknown Source Type"});
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(program.stores().importSource.hasRecordset());
}

// An empty table still opens and closes the status window and reports completion, with counts of
// 0.
TEST_F(Convert, AnEmptyTableConvertsNothing)
{
    ASSERT_TRUE(run(Entry::Probe, write(probeTable(), "empty.dbf"), "empty"));
    EXPECT_EQ(progressTexts().first(),
              "Converting Database|This may take several minutes!\n0 Records to convert.\n0 of 0");
    EXPECT_EQ(prompts.messages(), QStringList{complete});
    EXPECT_EQ(count(), 1);
}

// Esc inside the walk stops it without any message but one beep. It returns false and keeps what
// was already appended.
TEST_F(Convert, EscKeepsTheRecordsAddedSoFar)
{
    DbfTable probe = probeTable();
    for (int i = 0; i < 300; ++i)
        probe.rows.append(probeRow(150 + i / 100.0, "N", QStringLiteral("K%1").arg(i)));
    const QString file = write(probe, "big.dbf");
    // The first look at events is before the walk; Esc comes at the second look inside it.
    prompts.setFlagAtEvents(3, &program.run().EscPressed);
    EXPECT_FALSE(run(Entry::Probe, file, "big"));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    // Written to the file, in the source's order.
    const QStringList calls =
        queryColumn(database, "SELECT Callsign FROM DefaultTable WHERE Channel > 1 ORDER BY Channel");
    // Two strides of records were appended before the second look inside the walk saw Esc. This
    // needs the table's 300 rows to exceed 2 * EventStride.
    ASSERT_EQ(calls.size(), 2 * AppendWalk::EventStride);
    EXPECT_EQ(calls.first(), "K0");
    EXPECT_EQ(calls.last(), QStringLiteral("K%1").arg(2 * AppendWalk::EventStride - 1));
    EXPECT_EQ(program.stores().frequencySource.Recordset().AbsolutePosition(), 0);
    EXPECT_FALSE(program.stores().importSource.hasRecordset());
    // The status window counted along.
    EXPECT_TRUE(progressTexts().contains(
        QStringLiteral(
            "Converting Database|This may take several minutes!\n300 Records to convert.\n%1 of 300")
            .arg(AppendWalk::EventStride)));
}

// EscPressed is set before the run and again when the status window appears. The run still
// completes and adds its record, so a press before the walk does not stop it.
TEST_F(Convert, EscBeforeTheWalkIsForgotten)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A")};
    program.run().EscPressed = true;
    prompts.setFlagAtEvents(1, &program.run().EscPressed); // pressed while the status window appears
    EXPECT_TRUE(run(Entry::Probe, write(probe, "p.dbf"), "p"));
    EXPECT_EQ(count(), 2);
}

// A value the destination rejects stops the walk at that record. Earlier records stay, later ones
// are not added, and the convert error is shown. Answer Yes leads to exactly one Explain call.
TEST_F(Convert, AValueTheDestinationCannotTakeStopsAtItsRecord)
{
    // Lockout given as text: "abc" is no yes/no value, "Y" and "0" are.
    DbfTable probe = probeTable();
    probe.fields[PLockout] = {"LOCKOUT", 'C', 3, 0};
    probe.rows = {probeRow(151, "A", "KA1"), probeRow(152, "A", "KB2"), probeRow(153, "A", "KC3"),
                  probeRow(154, "A", "KD4")};
    // "yes" is stored as -1 and "0" as 0; "abc" at the third record ends the walk, so KC3 and KD4
    // never arrive.
    probe.rows[0][PLockout] = "yes";
    probe.rows[1][PLockout] = "0";
    probe.rows[2][PLockout] = "abc";
    prompts.answer(Answer::Yes);
    EXPECT_FALSE(run(Entry::Probe, write(probe, "typed.dbf"), "typed"));
    EXPECT_EQ(prompts.messages(),
              QStringList{"Could not convert database. It may not be a valid PROBE database. Do you want to "
                          "know more about this error?"});
    const auto boxes = prompts.messageBoxes();
    EXPECT_EQ(boxes[0].title, "Convert Error");
    EXPECT_EQ(boxes[0].icon, UserPrompts::Icon::Critical);
    EXPECT_EQ(prompts.count(Kind::Explain), 1);
    EXPECT_EQ(prompts.calls().back().kind, Kind::Progress); // the status window closes last
    EXPECT_EQ(queryColumn(database, "SELECT Callsign || Lockout FROM DefaultTable WHERE Channel > 1 "
                                    "ORDER BY Channel"),
              (QStringList{"KA1-1", "KB20"}));
    // Busy on for the walk, off before the question.
    std::vector<int> busy;
    for (const auto &c : prompts.calls())
        if (c.kind == Kind::Busy)
            busy.push_back(c.number);
    // Busy was switched on once for the walk and off before the error question; afterwards the
    // window's commands are unlocked.
    EXPECT_EQ(busy, (std::vector<int>{1, 0}));
    EXPECT_FALSE(program.window.commandsLocked);
}

// Each value is converted to the destination field's type. " 155.7450" keeps its leading blank for
// Probe, unlike Grove. The number 4711 becomes text. Numeric mode 1 gives 0, because only the
// letters count. "True" becomes -1.
TEST_F(Convert, FieldsOfOtherTypesAreConvertedToTheDestinations)
{
    // Numbers where text is expected, text where a number or a logical is.
    DbfTable probe = probeTable();
    probe.fields[PFrequency] = {"FREQUENCY", 'C', 10, 0};
    probe.fields[PCallsign] = {"CALLSIGN", 'N', 6, 0};
    probe.fields[PMode] = {"MODE", 'N', 1, 0};
    probe.fields[PDelay] = {"DELAY", 'C', 5, 0};
    probe.rows = {probeRow(0, "")};
    probe.rows[0][PFrequency] = " 155.7450";
    probe.rows[0][PCallsign] = 4711;
    probe.rows[0][PMode] = 1;
    probe.rows[0][PDelay] = "True";
    ASSERT_TRUE(run(Entry::Probe, write(probe, "types.dbf"), "types"));
    EXPECT_EQ(queryColumn(database, "SELECT Frequency || '|' || Callsign || '|' || Mode || '|' || Delay "
                                    "FROM DefaultTable WHERE Channel > 1"),
              QStringList{" 155.7450|4711|0|-1"});
}

TEST_F(Convert, SourcesThatCannotBeReadAddNothing)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A"), probeRow(155.0, "N")};
    const QString good = write(probe, "good.dbf");
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // In the dBase header, bytes 8-9 hold the header length and bytes 4-7 the record count, both
    // little-endian.
    const int headerLength = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
    // Returns a copy of the good file with the bytes at `at` overwritten, leaving the original
    // intact for the other cases.
    const auto patched = [&bytes](int at, const QByteArray &with) {
        QByteArray copy = bytes;
        copy.replace(at, with.size(), with);
        return copy;
    };
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"truncated header", bytes.left(20)},
        {"header cut inside the field list", bytes.left(headerLength - 40)},
        {"more records than the file holds", patched(4, QByteArray("\x10\x27\0\0", 4))},
        {"field list running past the header", patched(8, QByteArray("\x41\0", 2))},
        {"records cut short", bytes.left(bytes.size() - 30)},
    };
    // Every broken file fails while loading ("Could not load"), leaves the database at its single
    // record, closes the import source and leaks no descriptor.
    const int filesBefore = openFiles();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        QFile out(tables + "/bad.dbf");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        prompts.answer(Answer::No);
        EXPECT_FALSE(run(Entry::Grove, tables + "/bad.dbf", "bad"));
        EXPECT_EQ(prompts.messages(),
                  QStringList{"Could not load database. It may not be a valid Grove database. Do you want to "
                              "know more about this error?"});
        EXPECT_EQ(prompts.messageBoxes()[0].title, "Convert Error");
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(program.stores().importSource.hasRecordset());
        EXPECT_EQ(openFiles(), filesBefore); // every attempt closes what it opened
    }
    // No table chosen: the record source is empty and cannot be opened.
    prompts.clear();
    prompts.answer(Answer::No);
    // An empty table answer leaves no record source, so loading fails with the ScannerBase
    // wording.
    EXPECT_FALSE(run(Entry::ScannerBase, good, ""));
    EXPECT_EQ(prompts.messages(), QStringList{"Could not load database. It may not be a valid ScannerBase "
                                              "database. Do you want to know more about this error?"});
    // A Percon table needs 30 fields: a shorter one fails at its first record.
    prompts.clear();
    prompts.answer(Answer::No);
    // The 18-field Probe file loads as a Percon table but fails at its first record, so the
    // message reads "convert" instead of "load".
    EXPECT_FALSE(run(Entry::Percon, good, "good"));
    EXPECT_EQ(prompts.messages(), QStringList{"Could not convert database. It may not be a valid PERCON "
                                              "database. Do you want to know more about this error?"});
    EXPECT_EQ(count(), 1);
}

// Another program rewrites the table after its header was checked, while the
// dBase library opens it. The library reads the table's code page file before
// its field list; here that file is a pipe, which holds the library there
// until the table has been rewritten.
TEST_F(Convert, ATableChangedWhileItIsOpenedIsRefusedAndClosed)
{
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A"), probeRow(155.0, "N")};
    const QString file = write(probe, "moving.dbf");
    const QByteArray pipe = QFile::encodeName(tables + "/moving.cpg");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::atomic<bool> stop{false};
    // Simulates the other program. It writes nothing to the pipe; it only opens and closes it to
    // release each reader blocked in open, after the first release has rewritten the table.
    std::thread other([&] {
        bool rewritten = false;
        while (!stop) {
            // Opens only while a reader waits in its own open.
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // A non-blocking write-only open of a FIFO fails while no reader is waiting, so the
            // thread polls every millisecond.
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            // The rewrite happens once, before the first waiting reader is released, so the
            // library then reads the changed field list.
            if (!rewritten) {
                QFile table(file);
                // The field list now ends after the first field.
                if (table.open(QIODevice::ReadWrite) && table.seek(64))
                    table.write("\r", 1);
                rewritten = true;
            }
            ::close(fd);
        }
    });
    // Counted before the run; the refused open must close the table and the pipe.
    const int filesBefore = openFiles();
    prompts.answer(Answer::No);
    const bool converted = run(Entry::Grove, file, "moving");
    // Set only after the run returns, so any later open of the pipe by the reader is still
    // released; join before checking.
    stop = true;
    other.join();
    EXPECT_FALSE(converted);
    EXPECT_EQ(prompts.messages(),
              QStringList{"Could not load database. It may not be a valid Grove database. Do you want to "
                          "know more about this error?"});
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(openFiles(), filesBefore);
}

TEST_F(Convert, AFileCutShortDuringTheWalkKeepsTheRecordsBeforeTheCut)
{
    DbfTable probe = probeTable();
    for (int i = 0; i < 300; ++i)
        probe.rows.append(probeRow(150, "N", QStringLiteral("K%1").arg(i)));
    const QString file = write(probe, "cut.dbf");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray head = in.read(12);
    // Bytes 10-11 of the dBase header hold the record length, which with the header length gives
    // the size of a 200-record file.
    const int headerLength = quint8(head[8]) | (quint8(head[9]) << 8);
    const int recordLength = quint8(head[10]) | (quint8(head[11]) << 8);
    // Another program cuts the file to 200 records while the walk is at record 128.
    prompts.atEvents(2, [&] { ASSERT_TRUE(QFile::resize(file, headerLength + 200 * recordLength)); });
    prompts.answer(Answer::No);
    EXPECT_FALSE(run(Entry::Probe, file, "cut"));
    EXPECT_EQ(prompts.messages(), QStringList{"Could not convert database. It may not be a valid PROBE "
                                              "database. Do you want to know more about this error?"});
    // Every record that could still be read (the reader reads a little ahead)
    // is kept, in the source's order, and none after it.
    const QStringList calls =
        queryColumn(database, "SELECT Callsign FROM DefaultTable WHERE Channel > 1 ORDER BY Channel");
    // At least the 200 records left in the file arrive and fewer than all 300. The loop checks
    // they are K0 onward with no gap.
    EXPECT_GE(calls.size(), 200);
    EXPECT_LT(calls.size(), 300);
    for (int i = 0; i < calls.size(); ++i)
        ASSERT_EQ(calls[i], QStringLiteral("K%1").arg(i));
    EXPECT_FALSE(program.stores().importSource.hasRecordset());
}

// With the grid showing a filtered query, new records go into DefaultTable itself. The shown
// record set gains them even though their Radio_Stat is PF and not PP, and the query text is kept
// as the record source.
TEST_F(Convert, ASearchOrSortOnShowAppendsToTheTableBehindIt)
{
    // This second row matches the filter, so before the import the query shows exactly one record.
    execOnStore(database, "INSERT INTO DefaultTable (Frequency, Radio_Stat) VALUES ('155.0', 'PP')");
    openDatabase(database,
                 "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));");
    ASSERT_EQ(program.stores().frequencySource.Recordset().RecordCount(), 1);
    DbfTable probe = probeTable();
    probe.rows = {probeRow(154.43, "A", "KA1"), probeRow(151.0, "A", "KB2")};
    ASSERT_TRUE(run(Entry::Probe, write(probe, "probe.dbf"), "probe"));
    // 1 template + 1 PP row + 2 converted rows.
    EXPECT_EQ(count(), 4);
    RecordSet &shown = program.stores().frequencySource.Recordset();
    ASSERT_EQ(shown.RecordCount(), 3);
    // Row 2 is the last appended record; column 1 is Callsign.
    EXPECT_EQ(shown.valueAt(2, 1).toString(), "KB2");
    EXPECT_EQ(program.stores().frequencySource.RecordSource(),
              "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));");
}

} // namespace
