/*
 * Tests TransferRecords, which walks the stations of the frequency source into successive
 * channel-map records, and the TransferOptions dialog that drives it by count, by bank or across
 * banks. The Walk fixture copies the delivered 200-channel map, opens it, clears the mode key and
 * builds stations C01 to C30. Tests place the start with a bank tab and a map position, run the
 * walk, and then check the channels written (read through another connection), the messages, where
 * both record sets stand, and that commands are unlocked and no transaction is open. Table-driven
 * tests build a fresh Walk per case so no state carries over.
 */
#include "StationStore.h"
#include "support/TestProgram.h"

#include "db/RecordSet.h"
#include "store/Transfer.h"
#include "store/TransferOptions.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The leading spaces are part of the expected text, which is compared exactly.
const QString bankFull = QStringLiteral("           No more room in this bank");
const QString allDone = QStringLiteral("      All Records Have Been Transferred");
const QString notMadeForThisProfile = QStringLiteral(
    "It appears that the Channel Map was not created to store the number of channels for which the SW is "
    "now configured. This is normal if you are switching the active scanner to one for which you have not "
    "created a channel map and chosen to load it as the default. After settting #channels and #banks on the "
    "setting screen, create a new channel map and try again. The new map will have an empty record for each "
    "of the channels in your scanner. Then, from the Channel Map menu, select \"Load this channel map on "
    "startup.\"");

// Stations C01..Cnn in a database and a copy of the delivered 200-channel map
// (10 banks of 20), both open; no mode key, so no mode messages.
struct Walk
{
    Walk()
    {
        // The map is opened before stationsOf, which opens the stations.
        EXPECT_TRUE(QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"), map));
        QFile(map).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Program &p = t.program;
        p.stores().channelMapSource.setDatabaseName(map);
        p.stores().channelMapSource.setRecordSource("DefaultTable");
        p.stores().channelMapSource.Refresh();
        p.window.channelGridEditable = true;
        p.profile().ModeKey.clear();
        stationsOf(30);
    }

    void stationsOf(int n, const QString &recordSource = "DefaultTable")
    {
        // Removing the old file keeps rows from an earlier call out of the new store.
        QFile::remove(stations);
        QList<Station> list;
        for (int i = 1; i <= n; ++i)
            list.append({QString("%1.0000").arg(150 + i), QString("C%1").arg(i, 2, 10, QChar('0'))});
        createStationStore(stations, list);
        Program &p = t.program;
        p.stores().frequencySource.setDatabaseName(stations);
        // The record source may be a table name or a whole SELECT, which sets the walk's order.
        p.stores().frequencySource.setRecordSource(recordSource);
        p.stores().frequencySource.Refresh();
    }

    // A map made for `channels` channels: one record more, as the delivered map holds.
    void mapOf(int channels)
    {
        // With 99 channels, rows above channel 100 are deleted, leaving 100 records.
        execOnStore(map, QString("DELETE FROM DefaultTable WHERE Channel > %1").arg(channels + 1));
        t.program.stores().channelMapSource.Refresh();
    }

    // Starts in bank `bank` (0-based) at map position `position`.
    void startAt(int bank, int position)
    {
        // Both bank and position count from 0; channel = position + 1.
        t.program.window.selectedBankTab = bank;
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(position);
    }

    // "channel:callsign" of every written channel, as another connection reads the file.
    QStringList written() const
    {
        // Untouched channels still hold 'Empty' and are left out; "||" joins the channel and
        // callsign, giving e.g. "19:C01".
        return queryColumn(map, "SELECT Channel || ':' || Callsign FROM DefaultTable "
                                "WHERE Frequency <> 'Empty' ORDER BY Channel");
    }

    TestProgram t;
    QString stations = t.path("stations.mdb");
    QString map = t.path("user.map");
};

class TransferWalkTest : public ::testing::Test, protected Walk
{
};

TEST(TransferWalk, CountsAndBankEnds)
{
    struct Case
    {
        const char *name;
        int stations, bank, position, count;
        bool ended;
        QStringList written, messages;
        int stationAfter, channelAfter;
    };
    // 200 channels in 10 banks makes 20 a bank. Starting at position 18 in bank 0 writes channels
    // 19 and 20, then the bank is full after 2 of 3. A count of -1 fills bank 2 (channels 41 to
    // 60) from channel 58. With only 2 stations, the station position ends at -1 and the map one
    // past the last written channel. After a finished count, both sources stand on the last record
    // written.
    const Case cases[] = {
        {"five records",
         30,
         0,
         0,
         5,
         true,
         {"1:C01", "2:C02", "3:C03", "4:C04", "5:C05"},
         {"       5 Records Transferred"},
         4,
         4},
        {"count 3 at channel 19", 30, 0, 18, 3, true, {"19:C01", "20:C02"}, {bankFull}, 1, 19},
        {"-2 at the last channel", 30, 0, 19, -2, true, {"20:C01"}, {}, 0, 19},
        {"-1 fills the rest of bank 3",
         30,
         2,
         57,
         -1,
         true,
         {"58:C01", "59:C02", "60:C03"},
         {bankFull},
         2,
         59},
        {"last station with room left", 2, 1, 20, -1, true, {"21:C01", "22:C02"}, {allDone}, -1, 22},
        {"no stations", 0, 0, 0, -1, true, {}, {}, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case gives each case an unwritten copy of the map.
        Walk w;
        TestProgram &t = w.t;
        w.stationsOf(c.stations);
        w.startAt(c.bank, c.position);
        EXPECT_EQ(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                  t.program.preferences(), t.program.prompts(), t.program.run(), c.count),
                  c.ended);
        EXPECT_EQ(w.written(), c.written);
        EXPECT_EQ(t.prompts.messages(), c.messages);
        EXPECT_EQ(t.program.stores().frequencySource.Recordset().AbsolutePosition(), c.stationAfter);
        EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), c.channelAfter);
        EXPECT_FALSE(t.program.window.commandsLocked);
        EXPECT_FALSE(t.program.stores().channelMapSource.inTransaction());
    }
}

TEST_F(TransferWalkTest, RefusedWithoutAUserMap)
{
    t.program.window.channelGridEditable = false;
    EXPECT_FALSE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                 t.program.preferences(), t.program.prompts(), t.program.run(), -1));
    EXPECT_EQ(t.prompts.messages(), QStringList{"You must first create or open a Channel Map."});
    EXPECT_TRUE(written().isEmpty());
}

// The grid's record source decides which stations go and in which order.
TEST_F(TransferWalkTest, WalksTheSearchResultInItsOrder)
{
    // Frequency is compared as text, so '176.0000' to '180.0000' pass, taken in descending order
    // as C30, C29, C28.
    stationsOf(30, "SELECT * FROM DefaultTable WHERE Frequency > '175' ORDER BY Frequency DESC");
    startAt(0, 0);
    EXPECT_TRUE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                t.program.preferences(), t.program.prompts(), t.program.run(), 3));
    EXPECT_EQ(written(), (QStringList{"1:C30", "2:C29", "3:C28"}));
}

TEST_F(TransferWalkTest, MapShorterThanTheProfileEndsBeyondItsLastRecord)
{
    // 210 channels in 10 banks gives 21 a bank, so bank 9 would reach position 209, but the map's
    // records end at position 200: channels 199 to 201 are written, then the walk stops with the
    // message and returns false.
    t.program.profile().NumberOfChannels = 210; // 21 a bank, but the map holds 200
    startAt(9, 198);
    EXPECT_FALSE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                 t.program.preferences(), t.program.prompts(), t.program.run(), -1));
    // The delivered map holds 201 records.
    EXPECT_EQ(written(), (QStringList{"199:C01", "200:C02", "201:C03"}));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"The Current Record Is Beyond The Last Record In The Channel Map"});
}

TEST_F(TransferWalkTest, EscStopsAfterTheCurrentRecordAndKeepsWhatWasWritten)
{
    startAt(0, 0);
    // Three events a record: the copy's repaint, the move's and the Esc check.
    t.prompts.setFlagAtEvents(7, &t.program.run().EscPressed);
    EXPECT_FALSE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                 t.program.preferences(), t.program.prompts(), t.program.run(), -1));
    EXPECT_EQ(written(), (QStringList{"1:C01", "2:C02", "3:C03"}));
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Beep), 1);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
    EXPECT_FALSE(t.program.window.commandsLocked);
}

// A record the engine refuses is undone alone; Yes retries it on the same
// channel, No ends the walk with the earlier records stored.
TEST_F(TransferWalkTest, FailedRecordAsksToContinueAndRetriesTheSameChannel)
{
    execOnStore(map, "CREATE TRIGGER refuse BEFORE UPDATE ON DefaultTable WHEN NEW.Callsign = 'C03' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    t.program.stores().channelMapSource.Refresh();
    startAt(0, 0);
    using A = UserPrompts::Answer;
    // Both failed attempts are on C03 at channel 3: No declines the details, Yes retries the same
    // channel and station, the second failure is again declined and No ends the walk.
    for (A a : {A::No, A::Yes, A::No, A::No})
        t.prompts.answer(a); // know more? continue? know more? continue?
    EXPECT_FALSE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                 t.program.preferences(), t.program.prompts(), t.program.run(), -1));
    EXPECT_EQ(written(), (QStringList{"1:C01", "2:C02"}));
    QStringList asked;
    for (const auto &m : t.prompts.messageBoxes())
        asked << m.title + ": " + m.text.section(' ', 0, 3);
    EXPECT_EQ(asked,
              (QStringList{"Transfer Error: An error occurred while", "Transfer Error: Do you want to",
                           "Transfer Error: An error occurred while", "Transfer Error: Do you want to"}));
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 2);
    EXPECT_EQ(t.program.stores().frequencySource.Recordset().AbsolutePosition(), 2);
    EXPECT_FALSE(t.program.stores().channelMapSource.inTransaction());
}

// A bank of more than 20 channels: the grid follows the walk page by page.
TEST_F(TransferWalkTest, GridPagesWithTheWalk)
{
    // 200 channels in 4 banks makes 50 a bank; position 50 is channel 51, the first of bank 1, on
    // page 1.
    t.program.profile().NumberOfBanks = 4; // 50 a bank
    startAt(1, 50);
    WindowModelAccess::setCurrentPage(t.program.window, 1);
    EXPECT_TRUE(TransferRecords(t.program.stores(), t.program.window, t.program.profile(),
                                t.program.preferences(), t.program.prompts(), t.program.run(), 25));
    // Pages hold 20 channels and count from 1: 25 records end at position 74, channel 75, which
    // falls on page 2 (channels 71 to 90).
    EXPECT_EQ(t.program.window.currentPage(), 2);
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 74);
    EXPECT_TRUE(t.program.window.channelGridCaption.endsWith("(Channels 71 - 90)"))
        << t.program.window.channelGridCaption.toStdString();
    EXPECT_EQ(written().size(), 25);
}

} // namespace

namespace {

TEST(TransferOptionsTest, OptionsEnableTheCountBox)
{
    Walk w;
    TransferOptions options(w.t.program.stores(), w.t.program.window, w.t.program.profile(),
                            w.t.program.preferences(), w.t.program.prompts(), w.t.program.run());
    // Chosen before open, option 2 is still in force once the dialog opens.
    options.chooseOption(2);
    options.open();
    EXPECT_EQ(options.option(), TransferOptions::FillBank);
    // The count box shows channels per bank: 200 / 10 = 20, and after the change 100 / 8 = 12.5,
    // kept as a decimal.
    EXPECT_EQ(options.countText, "20");
    EXPECT_FALSE(options.countEnabled());
    options.chooseOption(TransferOptions::ThisMany);
    EXPECT_TRUE(options.countEnabled());
    options.chooseOption(TransferOptions::FillBanks);
    EXPECT_FALSE(options.countEnabled());
    w.t.program.profile().NumberOfChannels = 100;
    w.t.program.profile().NumberOfBanks = 8;
    options.open();
    EXPECT_EQ(options.countText, "12.5");
}

TEST(TransferOptionsTest, CountBoxTexts)
{
    const QString refused = QStringLiteral("You must enter a numeric value.");
    // As the cases show, the count is trimmed and rounded, with halves going to the even number
    // (2.5 gives 2, 3.5 gives 4); anything that rounds below 1 or is not a number is refused.
    // "1,000" is read as 1000 and, like the very large count, stops where bank 0 is full at 20.
    const struct
    {
        const char *text;
        int written;
        QString message;
    } cases[] = {
        {"0", 0, refused},
        {"", 0, refused},
        {"abc", 0, refused},
        {"-3", 0, refused},
        {"0.4", 0, refused},
        {"2.5", 2, "       2 Records Transferred"},
        {"3.5", 4, "       4 Records Transferred"},
        {" 7 ", 7, "       7 Records Transferred"},
        {"99999999999", 20, "           No more room in this bank"},
        {"1,000", 20, "           No more room in this bank"},
        {"$5", 0, refused},
        {"5 records", 0, refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Walk w;
        w.startAt(0, 0);
        TransferOptions options(w.t.program.stores(), w.t.program.window, w.t.program.profile(),
                                w.t.program.preferences(), w.t.program.prompts(), w.t.program.run());
        options.open();
        options.chooseOption(TransferOptions::ThisMany);
        options.countText = c.text;
        options.Transfer();
        EXPECT_EQ(w.written().size(), c.written);
        EXPECT_EQ(w.t.prompts.messages(), QStringList{c.message});
    }
}

TEST(TransferOptionsTest, FillBanksWalksOnWithTheNextStationAndEndsOnTheFirstTab)
{
    const struct
    {
        const char *name;
        int stations, firstTab;
        int written;
        QString lastWritten;
        QStringList messages;
        // 200 deletes only rows above channel 201, which leaves the delivered map whole.
        int mapChannels = 200;
    } cases[] = {
        {"runs out of stations in bank 3", 45, 0, 45, "45:C45", {"      All Records Have Been Transferred"}},
        {"bank 2 ends with the last station",
         40,
         0,
         40,
         "40:C40",
         {"      All Records Have Been Transferred"}},
        {"no room after bank 10", 50, 8, 40, "200:C40", {"     No more room in Channel Map."}},
        // A map made for 99 channels holds 100 records: bank 6 cannot be selected.
        {"map ends after bank 5", 150, 3, 40, "100:C40", {notMadeForThisProfile}, 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Walk w;
        w.stationsOf(c.stations);
        w.mapOf(c.mapChannels);
        w.t.program.window.selectBankTab(c.firstTab);
        TransferOptions options(w.t.program.stores(), w.t.program.window, w.t.program.profile(),
                                w.t.program.preferences(), w.t.program.prompts(), w.t.program.run());
        options.open();
        options.chooseOption(TransferOptions::FillBanks);
        options.Transfer();
        const QStringList written = w.written();
        ASSERT_EQ(written.size(), c.written);
        EXPECT_EQ(written.last(), c.lastWritten);
        // Every station once, in order: no station starts two banks.
        for (int i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i].section(':', 1), QString("C%1").arg(i + 1, 2, 10, QChar('0')));
        EXPECT_EQ(w.t.prompts.messages(), c.messages);
        // Whatever ended the fill, the dialog returns to the first tab, page 1 and position 0.
        EXPECT_EQ(w.t.program.window.selectedBankTab, 0);
        EXPECT_EQ(w.t.program.window.currentPage(), 1);
        EXPECT_EQ(w.t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 0);
    }
}

TEST(TransferOptionsTest, EscEndsTheWholeFill)
{
    Walk w;
    // Event 10 falls in the fourth record, so four stations are written before the fill stops.
    w.t.prompts.setFlagAtEvents(10, &w.t.program.run().EscPressed);
    TransferOptions options(w.t.program.stores(), w.t.program.window, w.t.program.profile(),
                            w.t.program.preferences(), w.t.program.prompts(), w.t.program.run());
    options.open();
    options.chooseOption(TransferOptions::FillBanks);
    options.Transfer();
    EXPECT_EQ(w.written(), (QStringList{"1:C01", "2:C02", "3:C03", "4:C04"}));
    EXPECT_EQ(w.t.prompts.count(ScriptedPrompts::Kind::Beep), 1);
    EXPECT_EQ(w.t.program.window.selectedBankTab, 0);
}

TEST(TransferOptionsTest, AnErrorEndsInOneMessage)
{
    Walk w;
    // With no banks the count box stays empty, and both option 0 and option 2 end in the same
    // single message, with commands unlocked and nothing written.
    w.t.program.profile().NumberOfBanks = 0;
    TransferOptions options(w.t.program.stores(), w.t.program.window, w.t.program.profile(),
                            w.t.program.preferences(), w.t.program.prompts(), w.t.program.run());
    options.open();
    EXPECT_EQ(options.countText, "");
    for (int option : {0, 2}) {
        w.t.prompts.clear();
        options.chooseOption(option);
        options.Transfer();
        EXPECT_EQ(w.t.prompts.messages(),
                  QStringList{"Cannot Perform Transfer - Did you enter a numeric value?"});
        EXPECT_FALSE(w.t.program.window.commandsLocked);
    }
    EXPECT_TRUE(w.written().isEmpty());
}

} // namespace
