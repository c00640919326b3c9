/*
 * Exercises DatabaseCsvExport on a four-station user database copied from the template, filled by
 * SQL and opened in the frequency data source. The first test exports the grid three ways: as the
 * whole table, sorted by frequency, and filtered by a search. For each it checks the save chooser,
 * the header and the line count, then imports the file with CsvImport into a fresh template copy
 * and compares every field in grid order. The second test checks that Esc, an unwritable target
 * and a missing database all leave the directory and any old file as they were.
 */
#include "import/DatabaseCsvExport.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/CsvImport.h"
#include "store/FrequencyDatabase.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

// The exact first line of each export, ending in CRLF like every other line.
const char *const header =
    "Frequency,Callsign,DBA_Name,City,County,State,Latitude,Longitude,Radio_Stat,"
    "Class_Stat,Priority,Lockout,Delay,Mode,Channel,PLTone,Spare1,Spare2,Spare3,Spare4,"
    "Spare5,Spare6\r\n";

// Every field but the counter, record by record.
const char *const everyField =
    "SELECT Frequency||'|'||Callsign||'|'||DBA_Name||'|'||City||'|'||County||'|'||State||'|'||Latitude||'|'||"
    "Longitude||'|'||Radio_Stat||'|'||Class_Stat||'|'||Priority||'|'||Lockout||'|'||Delay||'|'||Mode||'|'||"
    "PLTone||'|'||Spare1||'|'||Spare2||'|'||Spare3||'|'||Spare4||'|'||Spare5||'|'||Spare6 FROM DefaultTable "
    "%1 ORDER BY Channel";

// A user database of four stations that set every kind of field, open in the
// frequency data source, and a directory for the CSV files.
struct DatabaseCsv : InstallFixture, ::testing::Test
{
    QString database = path(QStringLiteral("club.mdb"));
    QString files = path(QStringLiteral("lists"));
    DatabaseCsvExport exporter{program.stores(), program.window, program.prompts(), program.run()};

    DatabaseCsv()
    {
        program.preferences().InstallPath = install;
        program.profile().DatabasePath = install;
        copyStoreFile(install + QStringLiteral("template.mdb"), database);
        // The template's blank record is deleted first. The four stations then cover every kind of
        // field: a name with a comma, one with double quotes, an accented name, yes/no fields as
        // -1 and 0, and numbers in Mode, Channel, Spare5 and Spare6. Channels 1 to 4 fix their
        // order.
        execOnStore(
            database,
            QStringLiteral(
                "DELETE FROM DefaultTable; INSERT INTO DefaultTable VALUES "
                "('155.1000','KA1','Zeta, Fire','Boston','Suffolk','MA','42N','71W','PF','FB',-1,0,-1,2,1,"
                "'100.0','s1','s2',-1,0,5,6),"
                "('460.2000','KB2','Alpha \"Police\"','Worcester','Worcester','MA','42N','71W','PP','FB2',0,-1,0,"
                "1,2,'DCS 023','','',0,-1,0,0),"
                "('162.5500','WX','Weather','Providence','Providence','RI','41N','71W','WX','',0,0,0,3,3,'','',"
                "'',0,0,0,0),"
                "('33.1000','KC3','Élan','Boston','Suffolk','MA','','','IB','',0,0,0,0,4,'','','',0,0,0,0);"));
        openDatabase(database);
        QDir().mkpath(files);
    }

    void openDatabase(const QString &file)
    {
        DataSource &source = program.stores().frequencySource;
        // Closing first lets the same source be pointed at another file, as the round trip does
        // with each copy.
        source.Close();
        source.setDatabaseName(file);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // A missing file reads as "(none)", so a failed export shows up as a mismatch rather than
        // an empty string.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(none)");
    }
    QStringList progressTexts() const
    {
        QStringList out;
        for (const auto &c : prompts.calls())
            if (c.kind == Kind::Progress)
                out << c.message.title + u'|' + c.filter;
        return out;
    }
};

TEST_F(DatabaseCsv, TheGridsRecordsAreWrittenInItsOrderAndImportBackUnchanged)
{
    // The four stations as stored, in Channel order; station n is at index n-1, and each case's
    // expected list is picked from these.
    const QStringList stations = queryColumn(database, QString::fromLatin1(everyField).arg(""));
    FrequencyDatabase db(program.stores(), program.window, program.profile(), program.preferences(),
                         program.options(), program.prompts());
    // Frequency sorts as a number: 33.1, 155.1, 162.55, 460.2 gives stations 4, 1, 3, 2, where
    // text order would put "33.1000" third.
    const struct
    {
        const char *what;
        std::function<void()> show;
        QList<int> order; // the stations, 1-based, as the grid shows them
    } cases[] = {
        {"whole table", [&] { openDatabase(database); }, {1, 2, 3, 4}},
        {"sorted by frequency", [&] { ASSERT_TRUE(db.sortBy(QStringLiteral("Frequency"))); }, {4, 1, 3, 2}},
        {"searched",
         [&] {
             // The search replaces the grid's records with a query that keeps the three MA
             // stations, 1, 2 and 4.
             program.stores().showFrequencyRecords(QStringLiteral(
                 "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![State] = 'MA'));"));
         },
         {1, 2, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the whole table, so one case's sort or search does not carry over.
        openDatabase(database);
        c.show();
        prompts.clear();
        const QString file = files + QStringLiteral("/%1.csv").arg(QString::fromLatin1(c.what));
        prompts.answerFile(file);
        ASSERT_TRUE(exporter.exportEntry());
        EXPECT_EQ(prompts.calls()[0].kind, Kind::SaveFile);
        EXPECT_EQ(prompts.calls()[0].filter, "CSV Files (*.csv)|*.csv");
        // The save chooser proposes the database's name with a .csv extension, in the database's
        // folder.
        EXPECT_EQ(prompts.calls()[0].directory, path("club.csv"));
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("%1 Records Exported").arg(c.order.size())});
        EXPECT_EQ(progressTexts().last(), "|");
        EXPECT_FALSE(program.window.commandsLocked);
        const QByteArray text = read(file);
        EXPECT_TRUE(text.startsWith(header));
        // One CRLF per station plus the header's, e.g. 3 + 1 = 4 for the search.
        EXPECT_EQ(text.count("\r\n"), c.order.size() + 1);

        // Read back into a new database: the same stations in the same order.
        const QString copy = path(QStringLiteral("copy of %1.mdb").arg(QString::fromLatin1(c.what)));
        // A fresh template copy holds only its blank record, so imported stations take channels
        // from 2 in file order, and WHERE Channel > 1 returns them in grid order. Channel is left
        // out of the compared fields because it is renumbered.
        copyStoreFile(install + QStringLiteral("template.mdb"), copy);
        openDatabase(copy);
        ASSERT_TRUE(CsvImport(program.stores(), program.window, program.profile(), program.preferences(),
                              program.options(), program.prompts(), program.run())
                        .importFile(file));
        QStringList expected;
        for (const int n : c.order)
            expected << stations[n - 1];
        EXPECT_EQ(queryColumn(copy, QString::fromLatin1(everyField).arg("WHERE Channel > 1")), expected);
    }
    // Yes/no fields are True and False, numbers plain, texts quoted where they must be.
    EXPECT_EQ(
        read(files + QStringLiteral("/whole table.csv")).split('\n').mid(1, 2).join('\n'),
        "155.1000,KA1,\"Zeta, Fire\",Boston,Suffolk,MA,42N,71W,PF,FB,True,False,True,2,1,100.0,s1,s2,True,"
        "False,5,6\r\n"
        "460.2000,KB2,\"Alpha \"\"Police\"\"\",Worcester,Worcester,MA,42N,71W,PP,FB2,False,True,False,1,2,"
        "DCS 023,,,False,True,0,0\r");
}

TEST_F(DatabaseCsv, EscAndFailuresLeaveTheOldFileAsItWas)
{
    // 300 more stations with only a frequency and a name make the export long enough for Esc to
    // arrive mid-walk.
    execOnStore(database,
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO DefaultTable (Frequency, DBA_Name) SELECT '150.0000', 'K' || i FROM n;");
    openDatabase(database);
    const QString file = files + QStringLiteral("/club.csv");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    // A snapshot of the directory taken before any export, compared after each failure to show the
    // old file unchanged and nothing new left behind.
    const auto before = filesUnder(files);

    // The first look at events is before the walk; Esc comes at the first stride.
    prompts.setFlagAtEvents(2, &program.run().EscPressed);
    // Esc makes exportFile return false with a beep and no message.
    EXPECT_FALSE(exporter.exportFile(file));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    EXPECT_EQ(progressTexts().last(), "|");
    EXPECT_FALSE(program.window.commandsLocked);
    EXPECT_EQ(filesUnder(files), before);

    // A directory in the target's place cannot be replaced.
    prompts.clear();
    const QString taken = files + QStringLiteral("/taken.csv");
    // A directory created at the target path makes the write fail.
    QDir().mkpath(taken);
    EXPECT_FALSE(exporter.exportFile(taken));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("The file could not be written: "));
    EXPECT_EQ(filesUnder(files), before);
    // Hidden entries are listed too, so a temporary file left beside the target would show up
    // here.
    EXPECT_EQ(QDir(files).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"club.csv", "taken.csv"}));

    // Without a database there is nothing to export.
    prompts.clear();
    program.stores().frequencySource.Close();
    // The database name is cleared as well as the source closed, so exportEntry finds no database
    // at all.
    program.stores().frequencySource.setDatabaseName(QString());
    EXPECT_FALSE(exporter.exportEntry());
    EXPECT_EQ(prompts.messages(), QStringList{"You must first create or open a Frequency Database"});
}

} // namespace
