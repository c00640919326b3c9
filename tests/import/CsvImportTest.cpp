/*
 * Drives CsvImport against a real user database copied from the template, with ScriptedPrompts
 * supplying file choices, recording every prompt and firing events at set counts. Each test writes
 * a CSV file into the lists directory and calls importEntry or importFile. It then checks the
 * prompts raised, the rows added to DefaultTable (read through a separate query), the grid's
 * record set and the window's command lock. Refusals and read faults must leave the table as the
 * template had it, while Esc keeps the rows already written.
 */
#include "import/CsvImport.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/AppendWalk.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

// Rows built on this header put Location first, the name second and the frequency third, with
// tone, mode and skip after them; the importer does not use Location as the channel, as the first
// test shows.
const char *const chirpHeader =
    "Location,Name,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,Mode,Skip,Comment\n";

// A user database made from the template (its one blank record is Channel 1),
// open in the frequency data source, and a directory for the CSV files.
struct CsvImportTest : InstallFixture, ::testing::Test
{
    // Built from the same program objects the fixture exposes, so the importer writes into the
    // frequency data source opened below and reports through the prompts the tests inspect.
    CsvImport importer{program.stores(),  program.window,    program.profile(), program.preferences(),
                       program.options(), program.prompts(), program.run()};
    QString database = path(QStringLiteral("My Stations.mdb"));
    QString lists = path(QStringLiteral("station lists"));

    CsvImportTest()
    {
        // Both paths point at the fixture's install folder, where template.mdb and default.mdb are
        // found.
        program.preferences().InstallPath = install;
        program.profile().DatabasePath = install;
        // Each test starts from a fresh template copy, so its single blank record is the only row
        // and count() starts at 1.
        copyStoreFile(install + QStringLiteral("template.mdb"), database);
        openDatabase(database);
        QDir().mkpath(lists);
    }

    void openDatabase(const QString &file)
    {
        program.stores().frequencySource.setDatabaseName(file);
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }

    QString write(const QString &name, const QByteArray &text) const
    {
        // A failed open is only recorded as a test failure; the path is still returned, so the
        // import then sees a missing or empty file.
        const QString file = lists + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return file;
    }

    // The stations after the template's blank record, read through a connection of their own.
    QStringList
    added(const char *columns = "Channel||'|'||Frequency||'|'||DBA_Name||'|'||City||'|'||Mode||'|'||"
                                "PLTone||'|'||Lockout") const
    {
        // The columns are joined with '|' in SQL, so each station becomes one string. Channel > 1
        // drops the template's blank record, and ORDER BY Channel gives import order because new
        // stations take channels from 2 upward.
        return queryColumn(database,
                           QStringLiteral("SELECT %1 FROM DefaultTable WHERE Channel > 1 ORDER BY Channel")
                               .arg(QString::fromLatin1(columns)));
    }
    int count() const
    {
        // Counts every row, the template record included, so 1 means nothing was imported.
        return queryColumn(database, QStringLiteral("SELECT count(*) FROM DefaultTable")).value(0).toInt();
    }
    QStringList progressTexts() const
    {
        // Each progress call is reduced to title|text; a call with both empty shows as "|", which
        // the tests take as the dialog being closed.
        QStringList out;
        for (const auto &c : prompts.calls())
            if (c.kind == Kind::Progress)
                out << c.message.title + u'|' + c.filter;
        return out;
    }
};

TEST_F(CsvImportTest, AChirpListIsAppendedAndItsSkippedRowsAreReported)
{
    // Fourteen data rows follow the header: two good ones, an unused memory with frequency 0, and
    // eleven whose frequency, such as "10x", does not parse.
    QByteArray text = chirpHeader;
    text += "1,RPT1,146.940000,Tone,100.0,88.5,023,FM,,\"Hill, north\"\n"; // line 2
    text += "2,,0.000000,,88.5,88.5,023,FM,,\n";                           // line 3: unused memory
    for (int i = 0; i < 11; ++i)                                           // lines 4 to 14
        text += QByteArray::number(10 + i) + ",BAD,1" + QByteArray::number(i) + "x,,,,,FM,,\n";
    text += "30,GUARD,121.5,,88.5,88.5,023,AM,S,\n"; // line 15
    // The saved startup setting is where the chooser opens; after the import it is replaced by the
    // chosen file's directory.
    program.saveStartupSetting("LastImportPath", "/somewhere");
    prompts.answerFile(write(QStringLiteral("radio.csv"), text));

    ASSERT_TRUE(importer.importEntry());

    EXPECT_EQ(prompts.calls()[0].kind, Kind::File);
    EXPECT_EQ(prompts.calls()[0].filter, "CSV Files (*.csv)|*.csv");
    EXPECT_EQ(prompts.calls()[0].directory, "/somewhere");
    // Locations 1 and 30 are not kept: the stations take channels 2 and 3. Frequencies get four
    // decimals, FM becomes mode 2 and AM 1. The Tone column passes rToneFreq 100.0 as PLTone while
    // GUARD, with no tone mode, gets none, and Skip "S" sets Lockout to -1.
    EXPECT_EQ(added(), (QStringList{"2|146.9400|RPT1|Hill, north|2|100.0|0", "3|121.5000|GUARD||1||-1"}));
    QString message = "2 Records Imported, 11 Rows Skipped";
    for (int i = 0; i < 10; ++i)
        message += QStringLiteral("\nLine %1: \"1%2x\" is not a frequency.").arg(4 + i).arg(i);
    ASSERT_EQ(prompts.messageBoxes().size(), 1u);
    EXPECT_EQ(prompts.messageBoxes()[0].text, message);
    EXPECT_EQ(prompts.messageBoxes()[0].title, "CSV Import");
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    // The dialog counts all 14 data rows, the unused memory and the bad rows included, and starts
    // at 0.
    EXPECT_EQ(progressTexts().first(),
              "Converting Database|This may take several minutes!\n14 Rows to import.\n0 of 14");
    EXPECT_EQ(progressTexts().last(), "|"); // closed
    // The grid's record set holds the new rows, at the first.
    EXPECT_EQ(program.stores().frequencySource.Recordset().RecordCount(), 3);
    EXPECT_EQ(program.stores().frequencySource.Recordset().AbsolutePosition(), 0);
    EXPECT_FALSE(program.window.commandsLocked);
    // The directory is kept for the next chooser.
    EXPECT_EQ(program.preferences().LastImportPath, lists);
    EXPECT_EQ(program.startupSetting("LastImportPath", ""), lists);
}

TEST_F(CsvImportTest, AListWithoutSkippedRowsSaysOnlyHowManyWereImported)
{
    // One good row and none skipped, so the summary carries no skipped count and no line list.
    const QString file = write(QStringLiteral("ok.csv"), QByteArray(chirpHeader) + "5,A,151.1,,,,,FM,,\n");
    ASSERT_TRUE(importer.importFile(file));
    EXPECT_EQ(prompts.messages(), QStringList{"1 Records Imported"});
    // Every run appends.
    ASSERT_TRUE(importer.importFile(file));
    // The second run does not treat the repeated station as a duplicate; it adds it again as
    // channel 3.
    EXPECT_EQ(added("Channel||'|'||DBA_Name"), (QStringList{"2|A", "3|A"}));
}

TEST_F(CsvImportTest, TheChannelsOfADialoomFileAreNotTakenOver)
{
    // The file's own Channel values, 40 and 7, are dropped; the stations take channels 2 and 3 in
    // file order.
    const QString file =
        write(QStringLiteral("dialoom.csv"),
              "Frequency,DBA_Name,Channel\n162.5500,NOAA Weather,40\n156.8000,Marine 16,7\n");
    ASSERT_TRUE(importer.importFile(file));
    EXPECT_EQ(added("Channel||'|'||DBA_Name"), (QStringList{"2|NOAA Weather", "3|Marine 16"}));
}

TEST_F(CsvImportTest, RefusedFilesWriteNothing)
{
    // Each case must end in one box titled CSV Import and no progress dialog. A fault found
    // anywhere in the file, even after good rows, writes nothing.
    const struct
    {
        const char *name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"talkgroups.csv", "Decimal,Hex,Alpha Tag,Mode,Description\n1,001,DISP,D,Dispatch\n",
         "This file lists talkgroups, not frequencies."},
        {"empty.csv", "", "This file is empty."},
        {"header.csv", chirpHeader,
         "This file has only the line that names the columns; there are no stations below it."},
        {"wide.csv", "Location,Frequency" + QByteArray(10000 * 2, ',') + "\n1,151.1\n",
         "The first line names more than a thousand columns. This file is not a CHIRP, RadioReference, Uniden or "
         "Dialoom CSV file."},
        {"long.csv", "Location,Frequency," + QByteArray(10 * 1024 * 1024, 'x') + "\n1,151.1\n",
         "The first line is longer than a million characters. This file is not a CHIRP, RadioReference, Uniden or "
         "Dialoom CSV file."},
        // Good rows ahead of the fault are not written either.
        {"binary.csv", QByteArray(chirpHeader) + "5,A,151.1,,,,,FM,,\n" + QByteArray("\x89PNG\0\0", 6),
         "This file is not a text file, so it cannot be a list of stations."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt log is cleared per case so the one-box check sees only this file's refusal.
        prompts.clear();
        EXPECT_FALSE(importer.importFile(write(QString::fromLatin1(c.name), c.text)));
        ASSERT_EQ(prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(prompts.messageBoxes()[0].text, c.message);
        EXPECT_EQ(prompts.messageBoxes()[0].title, "CSV Import");
        EXPECT_TRUE(progressTexts().isEmpty());
    }
    prompts.clear();
    // A path that does not exist is reported through messages() rather than a titled box, with the
    // open error after the fixed prefix.
    EXPECT_FALSE(importer.importFile(lists + QStringLiteral("/missing.csv")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("The file could not be opened: "));
    // After all seven refusals the table still holds only the template record.
    EXPECT_EQ(count(), 1);
}

// The file streams into the table, so a fault far down is found after rows
// were written: they are rolled back, and the grid forgets them too.
TEST_F(CsvImportTest, AFileThatCannotBeReadToItsEndAddsNothing)
{
    QByteArray text = chirpHeader;
    for (int i = 0; i < 400; ++i)
        text += QByteArray::number(i) + ",K,150.0,,,,,FM,,\n";
    text += "401,\"open quote,150.0,,,,,FM,,\n402,K,150.0,,,,,FM,,\n";
    EXPECT_FALSE(importer.importFile(write(QStringLiteral("cut.csv"), text)));
    EXPECT_EQ(prompts.messages(),
              QStringList{
                  "The quoted field that begins on line 402 has no closing quote, so the file cannot be read "
                  "past it.\nNothing was imported."});
    // All 400 rows written before the fault are rolled back, and the grid's record set also
    // shrinks back to the template record.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(program.stores().frequencySource.Recordset().RecordCount(), 1);
    EXPECT_EQ(progressTexts().last(), "|");
    EXPECT_FALSE(program.window.commandsLocked);
    // The corrected file goes in once.
    text.replace("\"open quote", "open quote");
    EXPECT_TRUE(importer.importFile(write(QStringLiteral("cut.csv"), text)));
    EXPECT_EQ(count(), 403);
}

// Removing the file while it is read does not cut the list short: the open
// file is still read to its end.
TEST_F(CsvImportTest, OversizedRowsAreSkippedAndTheGoodRowsAllImported)
{
    const QByteArray text = QByteArray(chirpHeader) + "1,A,151.1,,,,,FM,,\n" + "2,\"" +
                            QByteArray(10 * 1024 * 1024, 'n') + "\",151.2,,,,,FM,,\n" + "3,C" +
                            QByteArray(10000 * 2, ',') + "\n" + "4,D,151.4,,,,,FM,,\n";
    EXPECT_TRUE(importer.importFile(write(QStringLiteral("oversized.csv"), text)));
    EXPECT_EQ(added("DBA_Name"), (QStringList{"A", "D"}));
    EXPECT_EQ(prompts.messages(), QStringList{"2 Records Imported, 2 Rows Skipped\n"
                                              "Line 3: The row is longer than a million characters.\n"
                                              "Line 4: The row has more than a thousand fields."});
}

TEST_F(CsvImportTest, AFileRemovedDuringTheImportIsReadToItsEnd)
{
    QByteArray text = chirpHeader;
    // 20000 rows make the walk look at events several times, so the removal at the third look
    // happens while the file is open and only partly read.
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i) + ",K" + QByteArray::number(i) + ",150.0,,,,,FM,,\n";
    const QString file = write(QStringLiteral("vanishing.csv"), text);
    prompts.atEvents(3, [&] { EXPECT_TRUE(QFile::remove(file)); });
    EXPECT_TRUE(importer.importFile(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(prompts.messages(), QStringList{"20000 Records Imported"});
    // All 20000 rows arrive although the file is gone by the end; with the template record that
    // makes 20001.
    EXPECT_EQ(count(), 20001);
}

TEST_F(CsvImportTest, OnlyAnOpenUserDatabaseOutOfEditModeTakesTheRecords)
{
    const QString file = write(QStringLiteral("ok.csv"), QByteArray(chirpHeader) + "5,A,151.1,,,,,FM,,\n");
    const QString defaultDb = install + QStringLiteral("DEFAULT.mdb"); // compared without case
    QFile::rename(install + "default.mdb", defaultDb);
    // The default database's row count is taken first, so the end of the test can show nothing was
    // written to it.
    const int defaultCount = queryColumn(defaultDb, "SELECT count(*) FROM DefaultTable").value(0).toInt();
    const struct
    {
        const char *what;
        std::function<void()> setUp;
    } cases[] = {
        {"default database", [&] { openDatabase(defaultDb); }},
        {"nothing open", [&] { program.stores().frequencySource.Close(); }},
        {"editing",
         [&] {
             openDatabase(database);
             program.stores().setEditingDatabase(true);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The setups run in order and each leaves its state for the next; the editing case reopens
        // the user database before turning editing on.
        c.setUp();
        prompts.clear();
        EXPECT_FALSE(importer.importFile(file));
        // All three conditions give the same message and no progress dialog.
        EXPECT_EQ(prompts.messages(), QStringList{"You must first create or open a Destination Database"});
        EXPECT_TRUE(progressTexts().isEmpty());
    }
    // Neither the user database nor the default one gained a row.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(queryColumn(defaultDb, "SELECT count(*) FROM DefaultTable").value(0).toInt(), defaultCount);
}

TEST_F(CsvImportTest, EscKeepsTheRecordsWrittenSoFar)
{
    QByteArray text = chirpHeader;
    // 300 rows named K0 to K299, more than two strides, so Esc arrives while rows are still
    // unread.
    for (int i = 0; i < 300; ++i)
        text += QByteArray::number(i) + ",K" + QByteArray::number(i) + ",150.0,,,,,FM,,\n";
    // The first look at events is before the walk; Esc comes at the second look inside it.
    prompts.setFlagAtEvents(3, &program.run().EscPressed);
    // Esc makes importFile return false with only a beep and no message. Unlike a read fault, it
    // leaves the rows already written in place.
    EXPECT_FALSE(importer.importFile(write(QStringLiteral("big.csv"), text)));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    const QStringList names = added("DBA_Name");
    // Exactly two strides of rows survive, starting at K0, so the walk stops at the event check
    // after the second stride without writing any of the third.
    ASSERT_EQ(names.size(), 2 * AppendWalk::EventStride);
    EXPECT_EQ(names.first(), "K0");
    EXPECT_EQ(names.last(), QStringLiteral("K%1").arg(2 * AppendWalk::EventStride - 1));
    EXPECT_EQ(progressTexts().last(), "|");
    EXPECT_FALSE(program.window.commandsLocked);
}

} // namespace
