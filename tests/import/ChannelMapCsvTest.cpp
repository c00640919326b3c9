/*
 * Tests CSV export of a channel map as CHIRP memories and CSV import of station lists into an open
 * map. MapCsv copies the template map into club.map with 20 channels of a stock 'Old' record and
 * opens it in the channel-map data source. Its helpers change the file behind the source and
 * reopen it, select a bank tab and record, write CSV files and read channels back with SQL. Each
 * test queues prompt answers in the order the command asks, runs exportEntry, importEntry or
 * importFile, and compares the messages, the progress calls and the map's rows with fixed
 * expectations.
 */
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/ChannelMapCsvExport.h"
#include "import/ChannelMapCsvImport.h"
#include "store/MainWindowModel.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// Every export begins with this line, with CRLF endings; an export with no channels is this line
// alone.
const QString chirpHeader = QStringLiteral(
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n");

// The import menu entry asks this before choosing a file; importFile does not ask it.
const QString importQuestion = QStringLiteral(
    "You have chosen to overwrite channels of the current channel map with a CSV file. Do you want to continue?");

// Every field of a channel, channel by channel.
const char *const everyField =
    "SELECT Channel||'|'||Frequency||'|'||Callsign||'|'||DBA_Name||'|'||City||'|'||County||'|'||State||'|'||"
    "Latitude||'|'||Longitude||'|'||Radio_Stat||'|'||Class_Stat||'|'||Priority||'|'||Lockout||'|'||Delay||'|'||"
    "Mode||'|'||PLTone||'|'||Spare1||'|'||Spare2||'|'||Spare3||'|'||Spare4||'|'||Spare5||'|'||Spare6 "
    "FROM DefaultTable ORDER BY Channel";

// A user map of 4 banks of 5 channels numbered 1 to 20, open in the
// channel-map data source, and a directory for the CSV files.
struct MapCsv : InstallFixture, ::testing::Test
{
    QString map = path(QStringLiteral("club.map"));
    QString files = path(QStringLiteral("lists"));

    MapCsv()
    {
        program.preferences().InstallPath = install;
        // 20 channels in 4 banks gives 5 a bank, so bank tab 1 holds channels 6 to 10.
        program.profile().NumberOfChannels = 20;
        program.profile().NumberOfBanks = 4;
        // The values fill Frequency, Callsign, DBA_Name, City, Priority, Lockout, Delay, Mode and
        // PLTone in that order, so each channel starts as 999.0000, OLD, Old, Oldtown, 0, 0, -1,
        // 1, old.
        makeMap(map, QStringLiteral("'999.0000', 'OLD', 'Old', 'Oldtown', 0, 0, -1, 1, 'old'"));
        openMap(map);
        QDir().mkpath(files);
    }

    // Channels 1 to 20, each with the values of Frequency, Callsign, DBA_Name,
    // City, Priority, Lockout, Delay, Mode and PLTone that `values` gives, the
    // other fields blank.
    void makeMap(const QString &file, const QString &values) const
    {
        // The template's rows are deleted, and a recursive count from 1 to 20 inserts one row per
        // channel with the given values.
        copyStoreFile(install + QStringLiteral("template.map"), file);
        execOnStore(
            file, QStringLiteral("DELETE FROM DefaultTable; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < 20) INSERT INTO DefaultTable (Channel, "
                                 "Frequency, Callsign, DBA_Name, City, Priority, Lockout, Delay, Mode, "
                                 "PLTone, County, State, Latitude, Longitude, Radio_Stat, Class_Stat, "
                                 "Spare1, Spare2, Spare3, Spare4, Spare5, Spare6) SELECT i, %1, '', '', '', "
                                 "'', '', '', '', '', 0, 0, 0, 0 FROM n;")
                      .arg(values));
    }
    void blankMap(const QString &file) const
    {
        // Every channel's frequency is 'Empty' and Lockout is -1; the export passes over 'Empty'
        // channels, so a blank map exports nothing.
        makeMap(file, QStringLiteral("'Empty', '', '', '', 0, -1, 0, 0, ''"));
    }

    // Changes channels of the open map behind its back, then shows it again.
    void set(const QString &sql)
    {
        execOnStore(map, sql);
        // The source is reopened so that it shows the rows the statement just changed.
        openMap(map);
    }
    void openMap(const QString &file)
    {
        DataSource &source = program.stores().channelMapSource;
        // The source is closed, pointed at the file and table, and refreshed, so that it reads the
        // file's current rows.
        source.Close();
        source.setDatabaseName(file);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
    }
    void select(int bank, int position)
    {
        program.window.selectedBankTab = bank;
        // The position is zero-based: select(1, 5) puts the record on channel 6, the first of bank
        // tab 1.
        program.stores().channelMapSource.Recordset().setAbsolutePosition(position);
    }

    QString write(const QString &name, const QByteArray &text) const
    {
        // files has no trailing separator, so one is added here.
        const QString file = files + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return file;
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // "(none)" stands apart from an empty file, so a cancelled export and an empty one compare
        // differently.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(none)");
    }
    // Channel|Frequency|Callsign|DBA_Name|City|Priority|Lockout|Delay|Mode|PLTone
    QStringList channels(const QString &file) const
    {
        return queryColumn(file,
                           "SELECT Channel||'|'||Frequency||'|'||Callsign||'|'||DBA_Name||'|'||City||'|'||"
                           "Priority||'|'||Lockout||'|'||Delay||'|'||Mode||'|'||PLTone FROM DefaultTable "
                           "ORDER BY Channel");
    }
    QStringList progressTexts() const
    {
        QStringList out;
        // Each progress call becomes title|filter; an entry of "|" is a progress call with both
        // empty.
        for (const auto &c : prompts.calls())
            if (c.kind == Kind::Progress)
                out << c.message.title + u'|' + c.filter;
        return out;
    }

    ChannelMapCsvExport exporter()
    {
        return {program.stores(), program.window, program.profile(), program.prompts()};
    }
    ChannelMapCsvImport importer()
    {
        return {program.stores(),  program.window,    program.profile(), program.preferences(),
                program.options(), program.prompts(), program.run()};
    }
};

TEST_F(MapCsv, ExportWritesTheChosenBanksStationsAsChirpMemories)
{
    set("UPDATE DefaultTable SET Frequency = 'Empty' WHERE Channel > 6 AND Channel <> 11;"
        "UPDATE DefaultTable SET Frequency = '146.9400', DBA_Name = 'Repeater, north', City = 'Hill', Mode = 2, "
        "PLTone = '100.0' WHERE Channel = 1;"
        "UPDATE DefaultTable SET Frequency = 'Empty' WHERE Channel = 2;"
        "UPDATE DefaultTable SET Frequency = '121.5000', DBA_Name = 'GUARD', City = '', Lockout = -1, "
        "PLTone = '' WHERE Channel = 3;"
        "UPDATE DefaultTable SET Frequency = 'Skip' WHERE Channel = 4;"
        "UPDATE DefaultTable SET Frequency = 'abc' WHERE Channel = 5;"
        "UPDATE DefaultTable SET Frequency = '162.5500', DBA_Name = 'NOAA', Mode = 3, Priority = -1, "
        "PLTone = 'DCS 023' WHERE Channel = 6;"
        "UPDATE DefaultTable SET Frequency = '851.0125', DBA_Name = 'Trunk', Mode = 0, PLTone = '' "
        "WHERE Channel = 11;");
    // Channel 1 shows the CSV forms: a six-decimal frequency, a quoted name that holds a comma,
    // Mode 2 as NFM, its PLTone as a Tone value, and City in Comment.
    const QString ch1 =
        "1,\"Repeater, north\",146.940000,,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,"
        "50W,Hill,,,,\r\n";
    // Lockout -1 gives Skip S and Mode 1, kept from the stock record, gives AM; an empty City
    // leaves Comment blank.
    const QString ch3 =
        "3,GUARD,121.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,S,50W,,,,,\r\n";
    // Priority -1 gives Skip P, Mode 3 gives WFM and 'DCS 023' gives the DTCS tone mode.
    const QString ch6 =
        "6,NOAA,162.550000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,WFM,5.00,P,50W,Oldtown,,,,\r\n";
    // Mode 0 gives Auto; channel 11 is in the third bank, so only the all-banks case includes it.
    const QString ch11 =
        "11,Trunk,851.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,Auto,5.00,,50W,Oldtown,,,,\r\n";
    // Yes exports every bank, No exports only the bank tab selected, here the second, and Cancel
    // writes nothing and returns false.
    const struct
    {
        const char *what;
        Answer answer;
        QString file; // "(none)" when nothing is written
        QStringList messages;
    } cases[] = {
        {"all banks",
         Answer::Yes,
         chirpHeader + ch1 + ch3 + ch6 + ch11,
         {"4 Channels Exported, 1 Channels Left Out\nChannel 5: \"abc\" is not a frequency."}},
        {"the second bank", Answer::No, chirpHeader + ch6, {"1 Channels Exported"}},
        {"cancelled", Answer::Cancel, "(none)", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing drops the answers and calls of the previous case; select then puts the record
        // back on channel 6.
        prompts.clear();
        select(1, 5);
        // Each case writes its own file, such as "all banks.csv".
        const QString target = files + QStringLiteral("/%1.csv").arg(QString::fromLatin1(c.what));
        prompts.answerFile(target);
        prompts.answer(c.answer);
        EXPECT_EQ(exporter().exportEntry(), c.answer != Answer::Cancel);
        ASSERT_GE(prompts.calls().size(), 2u);
        EXPECT_EQ(prompts.calls()[0].kind, Kind::SaveFile);
        EXPECT_EQ(prompts.calls()[0].filter, "CSV Files (*.csv)|*.csv");
        // The save dialog proposes the map's name with a .csv ending, beside the map.
        EXPECT_EQ(prompts.calls()[0].directory, path("club.csv"));
        const auto question = prompts.messageBoxes().at(0);
        EXPECT_EQ(question.text, "Export all banks? No exports the current bank only.");
        EXPECT_EQ(question.title, "Export to CSV");
        EXPECT_EQ(question.buttons, UserPrompts::Buttons::YesNoCancel);
        // The first message is the question checked above, so only the ones after it are compared.
        EXPECT_EQ(prompts.messages().mid(1), c.messages);
        EXPECT_EQ(QString::fromUtf8(read(target)), c.file);
    }
    // Only the Yes and No cases wrote a file; the cancelled case and the export itself leave
    // nothing else in the directory.
    EXPECT_EQ(QDir(files).entryList(QDir::Files).size(), 2); // nothing left beside the files
}

TEST_F(MapCsv, AFailedWriteSaysSoAndLeavesNothingBehind)
{
    // The target is a directory: the finished file cannot take its place.
    const QString target = files + QStringLiteral("/taken.csv");
    // A directory already sits at the target path, so the finished export has nowhere to go.
    QDir().mkpath(target);
    const auto before = filesUnder(files);
    prompts.answerFile(target);
    prompts.answer(Answer::Yes);
    EXPECT_FALSE(exporter().exportEntry());
    // The first box is the all-banks question; the second is the error.
    ASSERT_EQ(prompts.messageBoxes().size(), 2u);
    EXPECT_TRUE(prompts.messageBoxes()[1].text.startsWith("The file could not be written: "));
    EXPECT_EQ(prompts.messageBoxes()[1].icon, UserPrompts::Icon::Critical);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(filesUnder(files), before);
    // Hidden entries are listed too, so a leftover partial file would show up next to the
    // directory.
    EXPECT_EQ(QDir(files).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"taken.csv"});
}

TEST_F(MapCsv, BothCommandsNeedBanksAndAMapAndOnlyTheImportRefusesTheDefaultMap)
{
    // This list would be importable; every case below must still refuse it.
    const QString file = write(QStringLiteral("ok.csv"), "Frequency,DBA_Name\n151.1,A\n");
    const QString defaultMap = install + QStringLiteral("default.map");
    const QStringList defaultChannels = channels(defaultMap);
    const QStringList userChannels = channels(map);
    const QString noMap = QStringLiteral("You must first create or open a Channel Map");
    // The cases run in order on the same fixture, so each setUp starts from the state the previous
    // case left.
    const struct
    {
        const char *what;
        std::function<void()> setUp;
        QString importRefusal;
        QString exportRefusal; // empty: the export goes ahead
    } cases[] = {
        {"no banks", [&] { program.profile().NumberOfBanks = 0; }, MainWindowModel::noBanksText(),
         MainWindowModel::noBanksText()},
        {"nothing open",
         [&] {
             // The previous case set the banks to zero, so they are put back; that way only the
             // closed map is refused here.
             program.profile().NumberOfBanks = 4;
             program.stores().channelMapSource.Close();
             program.stores().channelMapSource.setDatabaseName(QString());
         },
         noMap, noMap},
        {"default map", [&] { openMap(defaultMap); }, noMap, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        prompts.clear();
        // The menu entry shows the refusal and no other message.
        EXPECT_FALSE(importer().importEntry());
        EXPECT_EQ(prompts.messages(), QStringList{c.importRefusal});
        // importFile refuses under the same conditions.
        EXPECT_FALSE(importer().importFile(file));
        prompts.clear();
        if (c.exportRefusal.isEmpty()) {
            const QString target = files + QStringLiteral("/default.csv");
            prompts.answerFile(target);
            prompts.answer(Answer::Yes);
            // The default map is exported, but none of its channels is written: the file holds
            // only the header line, and the message counts 0.
            EXPECT_TRUE(exporter().exportEntry());
            EXPECT_EQ(prompts.messages().last(), "0 Channels Exported");
            EXPECT_EQ(QString::fromUtf8(read(target)), chirpHeader);
        } else {
            EXPECT_FALSE(exporter().exportEntry());
            EXPECT_EQ(prompts.messages(), QStringList{c.exportRefusal});
        }
    }
    // Neither map changed, whichever command was refused or ran.
    EXPECT_EQ(channels(defaultMap), defaultChannels);
    EXPECT_EQ(channels(map), userChannels);
}

TEST_F(MapCsv, RowsGoToTheirOwnChannelOrFillOnFromTheSelectedOne)
{
    const QStringList old = channels(map);
    // A numbered list, through the menu entry: it asks first.
    prompts.answer(Answer::Yes);
    // Location places a row on its own channel whatever is selected; row 99 is past channel 20,
    // and 15x is not a frequency.
    prompts.answerFile(write(QStringLiteral("numbered.csv"), "Location,Name,Frequency,Mode,Skip,Comment\n"
                                                             "3,Three,155.1,NFM,S,Town\n"
                                                             "99,Far,155.2,FM,,\n"
                                                             "4,Bad,15x,FM,,\n"));
    // Bank tab 3 at position 17 selects channel 18, which numbered rows ignore.
    select(3, 17);
    ASSERT_TRUE(importer().importEntry());
    ASSERT_EQ(prompts.messageBoxes().size(), 2u);
    EXPECT_EQ(prompts.messageBoxes()[0].text, importQuestion);
    EXPECT_EQ(prompts.messageBoxes()[0].title, "Import from CSV");
    EXPECT_EQ(prompts.messageBoxes()[0].buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(prompts.messageBoxes()[1].text, "1 Channels Imported, 2 Rows Skipped\n"
                                              "Line 3: The map has no channel 99.\n"
                                              "Line 4: \"15x\" is not a frequency.");
    EXPECT_EQ(prompts.messageBoxes()[1].title, "Import from CSV");
    QStringList expected = old;
    // The fields the file has no column for are blank, not what the channel held.
    expected[2] = "3|155.1000||Three|Town|0|-1|0|2|";
    EXPECT_EQ(channels(map), expected);
    EXPECT_EQ(progressTexts().last(), "|");
    EXPECT_FALSE(program.window.commandsLocked);

    // An unnumbered list fills channels 18 to 20; the map has no room for its last row.
    prompts.clear();
    // Rows without Location fill on from the selected channel 18, so four rows meet only three
    // channels.
    ASSERT_TRUE(importer().importFile(write(QStringLiteral("plain.csv"), "Frequency,DBA_Name,Delay\n"
                                                                         "160.1,A,True\n160.2,B,False\n"
                                                                         "160.3,C,True\n160.4,D,False\n")));
    EXPECT_EQ(prompts.messages(), QStringList{"3 Channels Imported, 1 Rows Skipped\n"
                                              "Line 5: The map has no channel left for this row."});
    // Delay True gives -1 and False gives 0; with no Mode, Skip or City column those fields are 0
    // or blank.
    expected[17] = "18|160.1||A||0|0|-1|0|";
    expected[18] = "19|160.2||B||0|0|0|0|";
    expected[19] = "20|160.3||C||0|0|-1|0|";
    EXPECT_EQ(channels(map), expected);
    // The selected channel stays selected.
    EXPECT_EQ(program.stores().channelMapSource.Recordset().AbsolutePosition(), 17);

    // Rows beyond the map are all counted; the first ten are named.
    QByteArray beyond = "Channel,Frequency\n";
    QString told = "0 Channels Imported, 12 Rows Skipped";
    for (int i = 0; i < 12; ++i) {
        beyond += QByteArray::number(21 + i) + ",151.1\n";
        if (i < 10)
            told += QStringLiteral("\nLine %1: The map has no channel %2.").arg(i + 2).arg(21 + i);
    }
    prompts.clear();
    ASSERT_TRUE(importer().importFile(write(QStringLiteral("beyond.csv"), beyond)));
    EXPECT_EQ(prompts.messages(), QStringList{told});
    // Rows that match no channel change nothing.
    EXPECT_EQ(channels(map), expected);

    prompts.clear();
    // Declining the question ends the entry before any file is chosen, so the question is the only
    // message.
    prompts.answer(Answer::No);
    EXPECT_FALSE(importer().importEntry());
    EXPECT_EQ(prompts.messages(), QStringList{importQuestion});
}

TEST_F(MapCsv, ARefusedFileWritesNothing)
{
    const QStringList old = channels(map);
    const struct
    {
        const char *name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"talkgroups.csv", "Decimal,Hex,Alpha Tag,Mode,Description\n1,001,DISP,D,Dispatch\n",
         "This file lists talkgroups, not frequencies."},
        {"unknown.csv", "Colour,Size\nred,2\n", QString()},
        {"empty.csv", "", "This file is empty."},
        {"binary.csv", QByteArray("Frequency,DBA_Name\n151.1,A\n") + QByteArray("\x89PNG\0\0", 6),
         "This file is not a text file, so it cannot be a list of stations."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        EXPECT_FALSE(importer().importFile(write(QString::fromLatin1(c.name), c.text)));
        ASSERT_EQ(prompts.messageBoxes().size(), 1u);
        // A file with unknown columns is only checked for one titled box, not for its wording.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.messageBoxes()[0].text, c.message);
        }
        EXPECT_EQ(prompts.messageBoxes()[0].title, "Import from CSV");
        // A refused file never starts the progress display.
        EXPECT_TRUE(progressTexts().isEmpty());
    }
    prompts.clear();
    // A missing file is refused with its own message and no box title check.
    EXPECT_FALSE(importer().importFile(files + QStringLiteral("/missing.csv")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("The file could not be opened: "));
    // None of the refused files changed a channel.
    EXPECT_EQ(channels(map), old);
}

TEST_F(MapCsv, EscKeepsTheChannelsWrittenSoFar)
{
    QByteArray text = "Frequency,DBA_Name\n";
    for (int i = 0; i < 10; ++i)
        text += "150." + QByteArray::number(i) + ",K" + QByteArray::number(i) + "\n";
    // The record is on channel 1, so the unnumbered rows fill channels 1 onward.
    select(0, 0);
    // The first look at events is before the walk; Esc comes after the second channel.
    prompts.setFlagAtEvents(3, &program.run().EscPressed);
    // Esc makes the import return false with no message, only a beep.
    EXPECT_FALSE(importer().importFile(write(QStringLiteral("big.csv"), text)));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(prompts.count(Kind::Beep), 1);
    // The two channels written before Esc stay in the map; the others keep the stock 'Old' name.
    EXPECT_EQ(queryColumn(map, "SELECT DBA_Name FROM DefaultTable WHERE DBA_Name <> 'Old' ORDER BY Channel"),
              (QStringList{"K0", "K1"}));
    // The progress display is emptied and commands are unlocked even when Esc stops the walk.
    EXPECT_EQ(progressTexts().last(), "|");
    EXPECT_FALSE(program.window.commandsLocked);
}

TEST_F(MapCsv, AnExportedMapImportsBackIntoAFreshMapAsItWas)
{
    // The map is blanked first, so only the five channels set below are exported.
    blankMap(map);
    set("UPDATE DefaultTable SET Frequency = '146.9400', DBA_Name = 'Repeater \"north\", west', City = 'Hill', "
        "Lockout = 0, Mode = 2, PLTone = '100.0' WHERE Channel = 1;"
        "UPDATE DefaultTable SET Frequency = '121.5000', DBA_Name = 'GUARD', Lockout = -1, Mode = 1 "
        "WHERE Channel = 3;"
        "UPDATE DefaultTable SET Frequency = '162.5500', DBA_Name = 'NOAA', Lockout = 0, Priority = -1, Mode = 3, "
        "PLTone = 'DCS 023' WHERE Channel = 4;"
        "UPDATE DefaultTable SET Frequency = '851.0125', DBA_Name = 'Trunk', City = 'Zürich', Lockout = 0, "
        "Mode = 0 WHERE Channel = 9;"
        "UPDATE DefaultTable SET Frequency = '0.5300', DBA_Name = 'Low', Lockout = 0, Mode = 1, "
        "PLTone = '67.0' WHERE Channel = 20;");
    const QString file = files + QStringLiteral("/club.csv");
    prompts.answerFile(file);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(exporter().exportEntry());

    const QString fresh = path(QStringLiteral("fresh.map"));
    blankMap(fresh);
    openMap(fresh);
    // The exported rows carry Location, so they land on their own channels, not from channel 13
    // on.
    select(2, 12); // numbered rows ignore the selection
    prompts.clear();
    ASSERT_TRUE(importer().importFile(file));
    EXPECT_EQ(prompts.messages(), QStringList{"5 Channels Imported"});
    // Every field matches the source map, including a name with quotes and a comma, a non-ASCII
    // city and a frequency below 1 MHz.
    EXPECT_EQ(queryColumn(fresh, everyField), queryColumn(map, everyField));
}

} // namespace
