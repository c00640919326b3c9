/*
 * Tests TransferRecord, which writes the current station of the frequency source into the current
 * record of the channel map, and DropStation, which does the same at a grid row. The fixture
 * builds a two-station database, gives both stations Lockout, Delay, Mode, PLTone and Latitude,
 * copies the delivered map, marks channel 6 with its own Mode, tone and priority, opens both
 * sources and stands the map on position 5. Results are read back from the map file through a
 * separate connection, so they show what was committed. Prompts are recorded by the test program
 * and compared verbatim.
 */
#include "StationStore.h"
#include "support/TestProgram.h"

#include "db/RecordSet.h"
#include "store/Transfer.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Expected verbatim; the tests below expect it when no mode range holds the station's frequency.
const QString lookupMessage = QStringLiteral(
    "The program could not determine what the default AM/FM/WFM mode for this frequency will be. When this "
    "channel is downloaded, the AM/FM/WFM mode will be determined by your radio. If you want to be able to "
    "set "
    "modes other than the default, you must go to the Settings Screen and set the AM/FM defaults and the "
    "AM/FM "
    "Key. If your radio does not support this function or if you do not wish to see this message, clear the "
    "Mode "
    "Key text box on the Settings Screen.");
// The lockout, delay and mode messages are expected when the matching preference holds a value the
// transfer does not know, such as lockout 7, delay -1 or mode 9.
const QString lockoutMessage =
    QStringLiteral("Unknown Value For Download Lockout Option. Lockout will be set to "
                   "\"Force to NO\". Please check your download options.");
const QString delayMessage = QStringLiteral("Unknown Value For Download Delay Option. Delay will be set to "
                                            "\"Force to OFF\". Please check your download options.");
const QString modeMessage =
    QStringLiteral("Unknown Value For Download Mode Option. The scanner's default mode will "
                   "be used. Please check your download options.");

// Stations in a database, a copy of the delivered 200-channel map, both open;
// the channel map stands on position 5, whose Mode is 3 beforehand.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Brace initialisation fills the first seven Station members in order (frequency,
        // callsign, name, city, county, state, service); latitude and longitude start empty and so
        // are stored as NULL.
        createStationStore(stations,
                           {
                               {"162.5500", "WXJ39", "Weather", "Boston", "Not Available", "MA", "WX"},
                               {"136", "KA1", "Tower", "Logan", "not available", "MA", "AA"},
                           });
        // No WHERE clause, so both stations get these values, which the option tests then override
        // or copy.
        execOnStore(stations, "UPDATE DefaultTable SET Lockout = -1, Delay = -1, Mode = 1, PLTone = '67.0', "
                              "Latitude = '42-21-00N'");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"), map));
        // Owner read and write is set so the copied map can be updated whatever mode the copy
        // took.
        QFile(map).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Channel 6 sits at position 5, since positions count from 0 and channels from 1; its
        // distinct Mode, tone and priority show which fields a transfer overwrites.
        execOnStore(map,
                    "UPDATE DefaultTable SET Mode = 3, PLTone = '100.0', Priority = -1 WHERE Channel = 6");

        Program &p = t.program;
        p.stores().frequencySource.setDatabaseName(stations);
        p.stores().frequencySource.setRecordSource("DefaultTable");
        p.stores().frequencySource.Refresh();
        p.stores().channelMapSource.setDatabaseName(map);
        p.stores().channelMapSource.setRecordSource("DefaultTable");
        p.stores().channelMapSource.Refresh();
        p.stores().channelMapSource.Recordset().setAbsolutePosition(5);
        p.window.channelGridEditable = true;
        p.profile().ModeKey = "MODE";
        // Each row is {low, high, mode}: 136 is both the top of row 0 and the bottom of row 1, and
        // 108 lies in rows 0 and 2, overlaps the lookup test relies on.
        p.profile().ModeRanges[0] = {108.0, 136.0, 1};
        p.profile().ModeRanges[1] = {136.0, 174.0, 2};
        p.profile().ModeRanges[2] = {88.0, 108.0, 3};
    }

    // Channel 6 (position 5) as stored, one field.
    QString stored(const char *field)
    {
        // value(0) gives an empty string when the query returns no row.
        return queryColumn(map, QString("SELECT %1 FROM DefaultTable WHERE Channel = 6").arg(field)).value(0);
    }

    TestProgram t;
    // Declared after t, so t is already built when t.path runs.
    QString stations = t.path("stations.mdb");
    QString map = t.path("user.map");
};

TEST_F(TransferTest, CopiesTheStationTextAndKeepsTheChannelsOwnFields)
{
    ASSERT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                               t.program.prompts()));
    EXPECT_EQ(stored("Frequency"), "162.5500");
    EXPECT_EQ(stored("Callsign"), "WXJ39");
    // The station's "Not Available" is stored as "NA".
    EXPECT_EQ(stored("County"), "NA");
    EXPECT_EQ(stored("Latitude"), "42-21-00N");
    EXPECT_EQ(stored("Radio_Stat"), "WX");
    // The station's priority was false, so 0 replaces the channel's -1.
    EXPECT_EQ(stored("Priority"), "0");
    // Not the station's: the counter, the tone and the spares stay the channel's.
    EXPECT_EQ(stored("Channel"), "6");
    // The station's tone was '67.0', yet the channel keeps its own.
    EXPECT_EQ(stored("PLTone"), "100.0");
    // Neither data source moves.
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 5);
    EXPECT_EQ(t.program.stores().frequencySource.Recordset().AbsolutePosition(), 0);

    // The "Not Available" test is exact.
    t.program.stores().frequencySource.Recordset().MoveNext();
    ASSERT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                               t.program.prompts()));
    EXPECT_EQ(stored("County"), "not available");
    // Both frequencies fall in a mode range, so no lookup message appears.
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST_F(TransferTest, OptionsSetLockoutDelayAndMode)
{
    // The station has Lockout and Delay on and Mode 1 (AM); the channel had Mode 3.
    struct Case
    {
        int lockout, delay, mode;
        const char *modeKey;
        const char *wantLockout, *wantDelay, *wantMode;
        QStringList messages;
    };
    // The mode option cases show three behaviours: 0 looks the mode up in the ranges (162.55 lies
    // in row 1, so 2), 1 stores 0, and 2 copies the station's Mode of 1. Lockout and delay 1 and 2
    // both store -1, which matches the station.
    const Case cases[] = {
        {0, 0, 1, "MODE", "0", "0", "0", {}},
        {1, 1, 2, "MODE", "-1", "-1", "1", {}},
        {2, 2, 0, "MODE", "-1", "-1", "2", {}}, // 162.55 lies in row 1: NFM
        {7, 1, 9, "MODE", "0", "-1", "0", {lockoutMessage, modeMessage}},
        {0, -1, 0, "MODE", "0", "0", "2", {delayMessage}},
        // Without a mode key the mode is the scanner's, whatever the option says.
        {0, 0, 0, "", "0", "0", "0", {}},
        {0, 0, 2, "", "0", "0", "0", {}},
        {0, 0, 9, "", "0", "0", "0", {}},
    };
    for (const Case &c : cases) {
        // Cleared so each case is compared only with its own messages.
        t.prompts.clear();
        t.program.preferences().LockoutDefault = std::int16_t(c.lockout);
        t.program.preferences().DelayDefault = std::int16_t(c.delay);
        t.program.preferences().ModeDefault = std::int16_t(c.mode);
        t.program.profile().ModeKey = c.modeKey;
        EXPECT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                                   t.program.prompts()));
        const QString label = QString("lockout %1 delay %2 mode %3 key '%4'")
                                  .arg(c.lockout)
                                  .arg(c.delay)
                                  .arg(c.mode)
                                  .arg(c.modeKey);
        EXPECT_EQ(stored("Lockout"), c.wantLockout) << label.toStdString();
        EXPECT_EQ(stored("Delay"), c.wantDelay) << label.toStdString();
        EXPECT_EQ(stored("Mode"), c.wantMode) << label.toStdString();
        EXPECT_EQ(t.prompts.messages(), c.messages) << label.toStdString();
        // The option itself is left as it was.
        EXPECT_EQ(t.program.preferences().LockoutDefault, c.lockout);
    }
}

// Both bounds count as inside: 136 matches row 0 through its top and 108 matches row 0 through its
// bottom. 300 passes rows 0 to 2 and reaches the empty row 3, which gives mode 0 and the message;
// "Skip" reads as 0, below every range.
TEST_F(TransferTest, ModeLookupTakesTheFirstRangeThatHoldsTheFrequency)
{
    struct Case
    {
        const char *frequency;
        const char *wantMode;
        bool message;
    };
    const Case cases[] = {
        {"162.55", "2", false}, {"136", "1", false}, // on the bound of rows 0 and 1: row 0 wins
        {"108", "1", false},                         // rows 0 and 2 both hold it
        {"88.5", "3", false},   {"300", "0", true},  // reaches the empty row 3
        {"Skip", "0", true},                         // val gives 0, below every range
    };
    for (const Case &c : cases) {
        t.prompts.clear();
        execOnStore(
            stations,
            QString("UPDATE DefaultTable SET Frequency = '%1' WHERE Callsign = 'WXJ39'").arg(c.frequency));
        // Refresh makes the source re-read the row changed through the other connection.
        t.program.stores().frequencySource.Refresh();
        EXPECT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                                   t.program.prompts()));
        EXPECT_EQ(stored("Mode"), c.wantMode) << c.frequency;
        EXPECT_EQ(t.prompts.messages(), c.message ? QStringList{lookupMessage} : QStringList{})
            << c.frequency;
    }
}

TEST_F(TransferTest, ModeStaysWhenEveryRangeIsFilledAndNoneHoldsIt)
{
    // All 24 rows are filled with ranges from 1000 upward, so none holds 162.55 and no empty row
    // is reached; the lookup then leaves the channel's Mode 3 with no message, unlike the
    // empty-row case.
    for (int i = 0; i < 24; ++i)
        t.program.profile().ModeRanges[size_t(i)] = {QString("%1").arg(1000 + i),
                                                     QString("%1.5").arg(1000 + i), 1};
    ASSERT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                               t.program.prompts()));
    EXPECT_EQ(stored("Mode"), "3");
    // A range given as text is read as its number.
    t.program.profile().ModeRanges[23] = {QString("162"), QString("163"), 2};
    ASSERT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                               t.program.prompts()));
    EXPECT_EQ(stored("Mode"), "2");
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST_F(TransferTest, EngineFailureIsUndoneAndAsked)
{
    // The trigger aborts any update that would store callsign WXJ39, so transferring the first
    // station fails inside the engine.
    execOnStore(map, "CREATE TRIGGER refuse BEFORE UPDATE ON DefaultTable WHEN NEW.Callsign = 'WXJ39' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    t.program.stores().channelMapSource.Refresh();
    // The map is put back on position 5 after the Refresh, so the failed write targets channel 6.
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(5);
    // Yes answers the "know more?" question, which leads to one explanation.
    t.prompts.answer(UserPrompts::Answer::Yes);

    EXPECT_FALSE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                                t.program.prompts()));
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    const UserPrompts::Message asked = t.prompts.messageBoxes()[0];
    EXPECT_EQ(asked.text,
              "An error occurred while transferring a record to the Channel Map. Do you want to know "
              "more about this error?");
    EXPECT_EQ(asked.title, "Transfer Error");
    EXPECT_EQ(asked.buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(asked.icon, UserPrompts::Icon::Question);
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Explain), 1);
    // The channel still holds the map's empty value, so the refused write was undone.
    EXPECT_EQ(stored("Frequency"), "Empty");

    // No transaction is left open: another writer gets the file, and the next transfer is committed.
    execOnStore(map, "UPDATE DefaultTable SET Spare1 = 'other' WHERE Channel = 1");
    t.program.stores().frequencySource.Recordset().MoveNext();
    ASSERT_TRUE(TransferRecord(t.program.stores(), t.program.profile(), t.program.preferences(),
                               t.program.prompts()));
    EXPECT_EQ(stored("Callsign"), "KA1");
}

TEST_F(TransferTest, DropWritesTheChannelUnderThePointer)
{
    Program &p = t.program;
    p.stores().frequencySource.Recordset().MoveNext();
    ASSERT_TRUE(DropStation(p.stores(), p.window, p.profile(), p.preferences(), p.prompts(), 23));
    EXPECT_EQ(p.stores().channelMapSource.Recordset().AbsolutePosition(), 23);
    // Row 23 is position 23, which is channel 24.
    EXPECT_EQ(queryColumn(map, "SELECT Channel FROM DefaultTable WHERE Callsign = 'KA1'"), QStringList{"24"});

    // The header band and the space below the last row hold no channel.
    EXPECT_FALSE(DropStation(p.stores(), p.window, p.profile(), p.preferences(), p.prompts(), -1));
    EXPECT_TRUE(t.prompts.messages().isEmpty());
    EXPECT_EQ(queryColumn(map, "SELECT count(*) FROM DefaultTable WHERE Callsign = 'KA1'"), QStringList{"1"});
}

TEST_F(TransferTest, DropNeedsAnOpenMap)
{
    t.program.window.channelGridEditable = false;
    EXPECT_FALSE(DropStation(t.program.stores(), t.program.window, t.program.profile(),
                             t.program.preferences(), t.program.prompts(), 3));
    EXPECT_EQ(t.prompts.messages(), QStringList{"You must first create or open a Channel Map."});
    // The delivered map has every Frequency 'Empty', and the fixture's update of channel 6 leaves
    // Frequency alone, so any count above 0 would mean the drop wrote.
    EXPECT_EQ(queryColumn(map, "SELECT count(*) FROM DefaultTable WHERE Frequency <> 'Empty'"),
              QStringList{"0"});
}

} // namespace
