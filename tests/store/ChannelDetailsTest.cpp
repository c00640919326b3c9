/*
 * Tests the ChannelDetails dialog command against a twenty-channel map that KeypadDownloadFixture
 * builds. The dialog has two views: the channel view reads and writes the channel map source, and
 * the station view reads the frequency source. Each test uses on() to put the map's recordset on a
 * channel, loads a dialog through commandOf and drives its boxes and buttons. It then reads the
 * map file back with SQL through stored() or priorityChannels(). Any direct change to the map file
 * must be followed by Refresh and then on(), so the recordset sees the new rows and the prompts,
 * port log and lock record hold only what the dialog did.
 */
#include "programming/ChannelDetails.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "programming/KeypadDownloadFixture.h"
#include "store/StationStore.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;
using View = ChannelDetails::View;

// Twenty channels on a PRO-2032 like scanner; channels 1 and 12 claim priority.
struct Details : KeypadDownloadFixture
{
    Details()
        : KeypadDownloadFixture(
              [] {
                  QList<MapChannel> channels;
                  // Channel i gets frequency 150 + i with a .5000 suffix, so channel 5, where
                  // every test starts, shows 155.5000 and channel 6 shows 156.5000; only channels
                  // 1 and 12 start with priority set.
                  for (int i = 1; i <= 20; ++i)
                      channels.append(
                          {QStringLiteral("%1.5000").arg(150 + i), false, false, i == 1 || i == 12, 0});
                  return channels;
              }(),
              200, 10)
    {
        // The map file the fixture wrote; the tests query it directly rather than through the
        // program's data source.
        map = path(QStringLiteral("Scanner.map"));
        on(5);
    }
    QString map;
    // Makes channel n the current channel record.
    void on(int channel)
    {
        // Recordset positions count from zero, so channel n sits at position n - 1: channel 5 is
        // position 4, which the priority test checks is unchanged after a write.
        program.stores().channelMapSource.Recordset().setAbsolutePosition(channel - 1);
        // Clearing prompts, port log and lock record here makes each test's counts start after
        // set-up and after any repositioning.
        prompts.clear();
        log.clear();
        lockSeen.clear();
    }
    QStringList stored(const QString &fields)
    {
        // Returns one string per record in channel order, so element 4 is channel 5. The fields
        // argument may be a SQL expression joining columns with ||, which turns a whole row into
        // one comparable string.
        return queryColumn(map, QStringLiteral("SELECT %1 FROM DefaultTable ORDER BY Channel").arg(fields));
    }
    QStringList priorityChannels()
    {
        // Any non-zero Priority counts as set, so the result lists every channel claiming
        // priority, in channel order.
        return queryColumn(map, "SELECT Channel FROM DefaultTable WHERE Priority <> 0 ORDER BY Channel");
    }
};

} // namespace

TEST(ChannelDetails, LoadShowsTheRecordWithNotAvailableForEmptyFields)
{
    Details t;
    // An empty City and a NULL County both load as Not Available, and -1 in Lockout and Delay
    // loads as a ticked box.
    execOnStore(t.map, "UPDATE DefaultTable SET Callsign = 'KA1', City = '', County = NULL, Lockout = -1, "
                       "Delay = -1, Mode = 3 WHERE Channel = 5");
    // Refresh makes the data source reread the file changed behind its back; on(5) then puts the
    // recordset back on channel 5 and clears what set-up logged.
    t.program.stores().channelMapSource.Refresh();
    t.on(5);
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    // Names and values are indexed in the table's column order, from Frequency at 0 through
    // Class_Stat at 9, so index 1 is Callsign, 3 is City and 4 is County.
    EXPECT_EQ(d.name(0), "Frequency");
    EXPECT_EQ(d.name(9), "Class_Stat");
    EXPECT_EQ(d.value(0), "155.5000");
    EXPECT_EQ(d.value(1), "KA1");
    EXPECT_EQ(d.value(3), "Not Available");
    EXPECT_EQ(d.value(4), "Not Available");
    EXPECT_FALSE(d.priority);
    EXPECT_TRUE(d.lockout);
    EXPECT_TRUE(d.delay);
    EXPECT_EQ(d.mode, 3);
    EXPECT_TRUE(d.clearEnabled());

    auto station = commandOf<ChannelDetails>(t.program, View::Station);
    // Nothing has opened a database in the frequency source yet, so the station view has no record
    // to load and load returns false.
    EXPECT_FALSE(station.load()); // no database open
}

TEST(ChannelDetails, TickingPriorityLeavesThisTheMapsOnlyPriorityChannel)
{
    Details t;
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    // Filling the dialog changes nothing.
    ASSERT_TRUE(d.load([&] { d.PriorityClicked(true); }));
    EXPECT_EQ(t.priorityChannels(), QStringList({"1", "12"}));

    // A click after loading writes at once and every other channel loses priority. The recordset
    // stays on channel 5, and the first lock record shows commands locked during the write.
    // Commands are unlocked again afterwards, and two busy prompts are shown.
    d.PriorityClicked(true);
    EXPECT_EQ(t.priorityChannels(), QStringList{"5"});
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 4);
    EXPECT_TRUE(d.doneEnabled());
    EXPECT_EQ(t.lockSeen.front(), true);
    EXPECT_FALSE(t.program.window.commandsLocked);
    EXPECT_EQ(t.prompts.count(Kind::Busy), 2);

    // Unticking waits for Done.
    d.PriorityClicked(false);
    EXPECT_EQ(t.priorityChannels(), QStringList{"5"});
    // Done writes the unticked box, leaving no channel with priority.
    ASSERT_TRUE(d.Done());
    EXPECT_EQ(t.priorityChannels(), QStringList{});
}

TEST(ChannelDetails, DoneWritesTheBoxesInTheChannelViewOnly)
{
    Details t;
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    d.lockout = true;
    d.delay = true;
    d.mode = 2;
    ASSERT_TRUE(d.Done());
    // Lockout, Delay, Mode and Priority joined: -1, -1, 2 and 0 give -1-120.
    EXPECT_EQ(t.stored("Lockout || Delay || Mode || Priority")[4], "-1-120");
    d.mode = 7; // no mode button on
    // A mode that matches no button is stored as 0 rather than as given, and no message is shown
    // for it.
    ASSERT_TRUE(d.Done());
    EXPECT_EQ(t.stored("Mode")[4], "0");
    EXPECT_EQ(t.prompts.messages(), QStringList{});

    const QString stations = t.path("stations.mdb");
    // A station store with one record, opened in the frequency source, gives the station view a
    // record to load.
    createStationStore(stations, {{"162.5500", "WXJ39", "Weather"}});
    DataSource &data = t.program.stores().frequencySource;
    data.setDatabaseName(stations);
    data.setRecordSource("DefaultTable");
    data.Refresh();
    // Snapshot of every map row, to show that nothing done in the station view reaches the map.
    const QStringList before = t.stored("Frequency || Lockout || Delay || Mode || Priority");
    auto station = commandOf<ChannelDetails>(t.program, View::Station);
    ASSERT_TRUE(station.load());
    EXPECT_EQ(station.value(0), "162.5500");
    EXPECT_EQ(station.value(2), "Weather");
    // Clear is disabled in the station view. Done there still returns true though it writes
    // nothing, while Skip returns false.
    EXPECT_FALSE(station.clearEnabled());
    station.lockout = true;
    station.PriorityClicked(true);
    EXPECT_TRUE(station.Done());
    EXPECT_FALSE(station.Skip());
    station.Clear();
    EXPECT_EQ(t.stored("Frequency || Lockout || Delay || Mode || Priority"), before);
}

TEST(ChannelDetails, DoneRefusedByTheEngineSaysWhyAndStaysOpen)
{
    Details t;
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    // The trigger makes every UPDATE of the map fail, so the engine refuses whatever the dialog
    // tries to write.
    execOnStore(t.map, "CREATE TRIGGER refuse BEFORE UPDATE ON DefaultTable BEGIN "
                       "SELECT RAISE(ABORT, 'no changes today'); END;");
    d.lockout = true;
    EXPECT_FALSE(d.Done());
    EXPECT_FALSE(d.Skip());
    // Done and Skip each report the same failure and return false, leaving the dialog open; the
    // row keeps 155.5000 and Lockout 0, read together as 155.50000.
    EXPECT_EQ(t.prompts.messages(), QStringList(2, "There was an error 3000"));
    EXPECT_EQ(t.stored("Frequency || Lockout")[4], "155.50000");

    // A map whose table validates the whole record, as the classic engine did,
    // refuses a channel with a blank frequency.
    const QString blank = t.path("Blank.map");
    execOnStore(blank,
                "CREATE TABLE DefaultTable (Frequency TEXT CONSTRAINT zero_length_Frequency CHECK "
                "(Frequency <> '' AND Priority = Priority), Callsign TEXT, DBA_Name TEXT, City TEXT, "
                "County TEXT, State TEXT, Latitude TEXT, Longitude TEXT, Radio_Stat TEXT, Class_Stat "
                "TEXT, Priority BOOLEAN NOT NULL DEFAULT 0, Lockout BOOLEAN NOT NULL DEFAULT 0, Delay "
                "BOOLEAN NOT NULL DEFAULT 0, Mode SMALLINT DEFAULT 0, Channel INTEGER PRIMARY KEY); "
                "PRAGMA ignore_check_constraints = ON; INSERT INTO DefaultTable (Frequency) VALUES ('');");
    openChannelMap(t.program, blank);
    t.prompts.clear();
    auto empty = commandOf<ChannelDetails>(t.program, View::Channel);
    // A blank frequency loads as Not Available, and Done fails against the check with the message
    // for a blank FREQUENCY field.
    ASSERT_TRUE(empty.load());
    EXPECT_EQ(empty.value(0), "Not Available");
    EXPECT_FALSE(empty.Done());
    EXPECT_EQ(
        t.prompts.messages(),
        QStringList{"There was error while closing the details form. The FREQUENCY field cannot be blank. "
                    "3315"});
}

TEST(ChannelDetails, SkipBlanksTheStationButKeepsToneAndSparesAndClearKeepsTheShownValues)
{
    Details t;
    execOnStore(t.map, "UPDATE DefaultTable SET Callsign = 'KA1', DBA_Name = 'Fire', Delay = -1, Mode = 2, "
                       "PLTone = '100.0', Spare1 = 'x', Spare5 = 9 WHERE Channel IN (5, 6)");
    t.program.stores().channelMapSource.Refresh();
    t.on(5);
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    // Skip writes Skip as the frequency, blanks Callsign and DBA_Name, clears Priority, Delay and
    // Mode and sets Lockout to -1. It keeps PLTone and the spares, so the joined row reads
    // Skip|0-100|100.0x9, and it beeps once.
    EXPECT_TRUE(d.Skip());
    const QString fields = "Frequency || '|' || Callsign || DBA_Name || Priority || Lockout || Delay || Mode "
                           "|| '|' || PLTone || Spare1 || Spare5";
    EXPECT_EQ(t.stored(fields)[4], "Skip|0-100|100.0x9");
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);

    t.on(6);
    auto c = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(c.load());
    c.Clear();
    // Clear writes Empty with the same station blanks, but it also empties PLTone and Spare1 and
    // zeroes Spare5, giving Empty|0-100|0. The dialog keeps showing the values it loaded.
    EXPECT_EQ(t.stored(fields)[5], "Empty|0-100|0");
    EXPECT_EQ(c.value(0), "156.5000");
    EXPECT_EQ(c.value(1), "KA1");
    EXPECT_EQ(c.mode, 2);
}

TEST(ChannelDetails, PreviewProgramsTheShownFrequencyIntoTheLastChannel)
{
    // Each case sets channel 5's frequency and the boxes, then compares the keys pressed. A
    // frequency gives MAN 2 0 0, PGM, its digits, E and MODE, with L/O and DELAY added only for
    // ticked boxes in the channel view. Skip sends zeros after a warning, and Empty sends nothing.
    const struct
    {
        const char *name;
        QString frequency;
        bool lockout, delay;
        View view;
        QString keys;
        QStringList messages;
    } cases[] = {
        {"plain", "155.5000", false, false, View::Channel, "MAN 2 0 0 PGM 1 5 5 . 5 0 0 0 E MODE", {}},
        {"boxes ticked",
         "155.5000",
         true,
         true,
         View::Channel,
         "MAN 2 0 0 PGM 1 5 5 . 5 0 0 0 E MODE L/O DELAY",
         {}},
        {"boxes ignored in the station view",
         "155.5000",
         true,
         true,
         View::Station,
         "MAN 2 0 0 PGM 1 5 5 . 5 0 0 0 E MODE",
         {}},
        {"skip",
         "Skip",
         false,
         false,
         View::Channel,
         "MAN 2 0 0 PGM 0 0 0 . 0 0 0 0 E MODE",
         {"The frequency specified is a non-numeric value. 000.0000 will be programmed."}},
        {"empty", "Empty", true, true, View::Channel, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Details t;
        execOnStore(
            t.map,
            QStringLiteral("UPDATE DefaultTable SET Frequency = '%1' WHERE Channel = 5").arg(c.frequency));
        const QString stations = t.path("stations.mdb");
        // The station store holds the same frequency, so the station view previews the same digits
        // as the channel view.
        createStationStore(stations, {{c.frequency}});
        DataSource &data = t.program.stores().frequencySource;
        data.setDatabaseName(stations);
        data.setRecordSource("DefaultTable");
        data.Refresh();
        t.program.stores().channelMapSource.Refresh();
        t.on(5);
        const QStringList before = t.stored("Frequency || Lockout || Delay");
        auto d = commandOf<ChannelDetails>(t.program, c.view);
        ASSERT_TRUE(d.load());
        d.lockout = c.lockout;
        d.delay = c.delay;
        d.Preview();
        EXPECT_EQ(t.pressed().join(' '), c.keys);
        EXPECT_EQ(t.prompts.messages(), c.messages);
        // Preview writes nothing to the map, and the lock record shows commands locked for the
        // preview and released after it.
        EXPECT_EQ(t.stored("Frequency || Lockout || Delay"), before);
        EXPECT_EQ(t.lockSeen, (std::vector<bool>{true, false}));
    }
}

TEST(ChannelDetails, EscStopsPreviewBeforeItsNextKey)
{
    Details t;
    t.program.profile().DataPort = 1;
    t.serial.open();
    t.program.run().EscPressed = true; // left over from an earlier command
    t.on(5);
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    t.escAtEvent(3); // during the first key
    d.Preview();
    int bytes = 0;
    // Each serial entry is counted as one byte, and seven of them make MAN. So the leftover Esc
    // did not stop the preview before it began, and the Esc raised during that first key stopped
    // every key after it.
    for (const PortLog::Entry &e : t.log.entries)
        bytes += e.kind == PortLog::Kind::Serial ? 1 : 0;
    EXPECT_EQ(bytes, 7); // MAN, nothing after it
    // The stop beeps once and leaves commands unlocked.
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
    EXPECT_FALSE(t.program.window.commandsLocked);
}

TEST(ChannelDetails, ButtonsAndBoxesDoNothingWhileAPreviewKeyIsGoingOut)
{
    // Each click is fired at event 3, while the first key is going out, and must be ignored. The
    // serial traffic must decode without faults into exactly the 16 presses of one preview, the
    // map must be unchanged, and no message may appear.
    const struct
    {
        const char *name;
        std::function<void(ChannelDetails &)> click;
    } cases[] = {
        {"Preview", [](ChannelDetails &d) { d.Preview(); }},
        {"Done", [](ChannelDetails &d) { EXPECT_FALSE(d.Done()); }},
        {"Skip", [](ChannelDetails &d) { EXPECT_FALSE(d.Skip()); }},
        {"Clear", [](ChannelDetails &d) { d.Clear(); }},
        {"Priority", [](ChannelDetails &d) { d.PriorityClicked(true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Details t;
        t.program.profile().DataPort = 1;
        t.serial.open();
        t.on(5);
        auto d = commandOf<ChannelDetails>(t.program, View::Channel);
        ASSERT_TRUE(d.load());
        d.lockout = true;
        const QStringList before = t.stored("Frequency || Lockout || Priority");
        t.prompts.atEvents(3, [&] { c.click(d); }); // inside the first key
        d.Preview();
        // One clean preview of channel 5: MAN 2 0 0 PGM 1 5 5 . 5 0 0 0 E MODE L/O.
        const DecodedTraffic traffic = decodeSerial(serialBytes(t.log));
        EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join('\n').toStdString();
        EXPECT_EQ(traffic.presses.size(), 16u);
        EXPECT_EQ(t.stored("Frequency || Lockout || Priority"), before);
        EXPECT_TRUE(t.prompts.messages().isEmpty());
        EXPECT_FALSE(t.program.window.commandsLocked);
    }
}

TEST(ChannelDetails, TheDefaultMapIsShownButNeverWritten)
{
    Details t;
    // A copy of the map placed as default.map under the install path that preferences name is the
    // reserved default map.
    const QString reserved = t.path("install/default.map");
    QDir().mkpath(t.path("install"));
    ASSERT_TRUE(QFile::copy(t.map, reserved));
    t.program.preferences().InstallPath = t.path("install/");
    openChannelMap(t.program, reserved);
    t.on(12);
    const QStringList before = queryColumn(reserved, "SELECT group_concat(Frequency || Priority || Lockout) "
                                                     "FROM DefaultTable");
    auto d = commandOf<ChannelDetails>(t.program, View::Channel);
    ASSERT_TRUE(d.load());
    // The reserved map loads and shows channel 12's stored priority, but the dialog is not
    // editable: Skip returns false, Done returns true, and no click, tick, Skip, Clear or Done
    // changes the file.
    EXPECT_FALSE(d.editable());
    EXPECT_TRUE(d.priority); // shown as stored
    d.PriorityClicked(true);
    d.lockout = true;
    EXPECT_FALSE(d.Skip());
    d.Clear();
    EXPECT_TRUE(d.Done());
    EXPECT_EQ(
        queryColumn(reserved, "SELECT group_concat(Frequency || Priority || Lockout) FROM DefaultTable"),
        before);
}
