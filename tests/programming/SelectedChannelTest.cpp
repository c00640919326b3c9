/*
 * Checks that sending the selected channel-map record to the scanner presses exactly the expected
 * keypad keys. Each Case pairs one channel record with optional profile or window setup, the
 * expected key names, the expected prompt messages and an optional failing parallel write. The
 * table-driven test puts that channel at position 13 of 30 channels in 3 banks, runs
 * SelectedChannelToScanner, and then checks the keys, the decoded port traffic, the prompts, the
 * unchanged record and bank tab, and that commands were locked and then unlocked. A second test
 * checks that with no current record nothing is written or asked.
 */
#include "db/RecordSet.h"
#include "programming/ChannelDownload.h"
#include "programming/KeypadDownloadFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected in ClosedSerialPort, where DataPort is set to 1, followed by the general download
// failure message.
const QString notOpen = QStringLiteral("The selected com port (COM)1 is not open.");
// Expected for a Skip frequency; its keys stop after PGM, so lockout and priority are never keyed.
const QString nonNumeric = QStringLiteral(
    "The frequency contains non-numeric data or the \"Skip\" flag. This channel will not be programmed.");

struct Case
{
    const char *name;
    MapChannel channel;
    std::function<void(Program &)> setup;
    const char *keys;
    QStringList messages;
    // Zero-based, as SetMode's test shows. With eight writes per key, five keys use writes 0 to
    // 39, so 5 * 8 = 40 is the first write of the sixth key, the 6.
    int failWriteNumber = -1; // the one parallel write that fails
};

// Prompt calls from `from` on, the busy pointer left out.
std::size_t callsSince(const ScriptedPrompts &prompts, std::size_t from)
{
    // Offsetting by `from` ignores calls the fixture made before the run.
    return std::size_t(std::count_if(prompts.calls().begin() + std::ptrdiff_t(from), prompts.calls().end(),
                                     [](const auto &c) { return c.kind != ScriptedPrompts::Kind::Busy; }));
}

// The channel under test is at map position 13 of 30 channels in 3 banks.
const Case cases[] = {
    {"Numeric", {.frequency = "162.55"}, {}, "MAN 1 4 PGM 1 6 2 . 5 5 E", {}},
    {"LockoutAndDelay",
     {.frequency = "155.475", .lockout = true, .delay = true},
     {},
     "MAN 1 4 PGM 1 5 5 . 4 7 5 E L/O DELAY",
     {}},
    {"EmptyIsStoredLockedOut", {.frequency = "Empty"}, {}, "MAN 1 4 PGM 0 0 0 . 0 0 0 0 E L/O", {}},
    {"EmptyWithoutLockoutStep",
     {.frequency = "Empty"},
     [](Program &p) {
         // The sequence leaves out the lockout step, so an Empty channel gets no L/O key.
         setSteps(p.profile().ChannelSequence, {"MAN", "Enter Channel", "PGM", "Enter Frequency", "E"});
     },
     "MAN 1 4 PGM 0 0 0 . 0 0 0 0 E",
     {}},
    {"SkipStopsAfterEnterFrequency",
     {.frequency = "Skip", .lockout = true, .priority = true},
     {},
     "MAN 1 4 PGM",
     {nonNumeric}},
    {"PriorityWithPriorityKey",
     {.frequency = "162.55", .priority = true},
     {},
     "MAN 1 4 PGM 1 6 2 . 5 5 E MAN 1 4 PRI",
     {}},
    {"PriorityWithoutPriorityKey",
     {.frequency = "162.55", .priority = true},
     [](Program &p) { p.profile().PriorityKey.clear(); },
     "MAN 1 4 PGM 1 6 2 . 5 5 E",
     {}},
    {"ModeAmFromNfm", {.frequency = "162.55", .mode = 1}, {}, "MAN 1 4 PGM 1 6 2 . 5 5 E MODE MODE", {}},
    {"ModeWfmFromNfm", {.frequency = "162.55", .mode = 3}, {}, "MAN 1 4 PGM 1 6 2 . 5 5 E MODE", {}},
    {"ModeWfmFromAm", {.frequency = "121.5", .mode = 3}, {}, "MAN 1 4 PGM 1 2 1 . 5 E MODE MODE", {}},
    {"ModeTheScannerPicks", {.frequency = "121.5", .mode = 1}, {}, "MAN 1 4 PGM 1 2 1 . 5 E", {}},
    {"BankPrefixedNumber",
     {.frequency = "162.55"},
     [](Program &p) {
         // With this model, the keyed number becomes 1 0 3 instead of 1 4.
         p.profile().ActiveScanner = QStringLiteral("AOR8000");
         p.window.selectBankTab(1);
     },
     "MAN 1 0 3 PGM 1 6 2 . 5 5 E",
     {}},
    {"ModelNameWithDashTakesTheKeyPath",
     {.frequency = "162.55"},
     [](Program &p) { p.profile().ActiveScanner = QStringLiteral("PRO-64"); },
     "MAN 1 4 PGM 1 6 2 . 5 5 E",
     {}},
    {"ClosedSerialPort",
     {.frequency = "162.55"},
     [](Program &p) { p.profile().DataPort = 1; },
     "",
     {notOpen, "Could not download to scanner"}},
    // The port refuses the "6" once and would take the rest: nothing follows it.
    {"PortFailsInTheFrequency",
     {.frequency = "162.55", .lockout = true},
     {},
     "MAN 1 4 PGM 1",
     {"Could not download to scanner"},
     5 * 8},
};

} // namespace

TEST(SelectedChannel, KeyStreamsOfChannelRecords)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Zero-based: position 13 is keyed as channel 1 4.
        QList<MapChannel> channels(30);
        channels[13] = c.channel;
        KeypadDownloadFixture t(channels, 30, 3);
        if (c.setup)
            c.setup(t.program);
        // Assigned for every case, so -1 leaves every write succeeding.
        t.parallel.failWriteNumber = c.failWriteNumber;
        // Snapshots taken before the run, so the checks below see only what the download did.
        const int tab = t.program.window.selectedBankTab;
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(13);
        const std::size_t before = t.prompts.calls().size();
        const std::size_t renders = t.lockSeen.size();

        commandOf<ChannelDownload>(t.program).SelectedChannelToScanner();

        EXPECT_EQ(t.pressed().join(u' '), QString::fromLatin1(c.keys));
        const DecodedTraffic traffic = decodeParallel(t.log, 888);
        EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
        EXPECT_EQ(t.prompts.messages(), c.messages);
        // Nothing else is asked or sounded, and the record and bank stay as they were.
        EXPECT_EQ(callsSince(t.prompts, before), std::size_t(c.messages.size()));
        EXPECT_EQ(t.position(), 13);
        EXPECT_EQ(t.program.window.selectedBankTab, tab);
        // The window was told to lock its other commands for the run and to free them after.
        EXPECT_EQ(std::vector<bool>(t.lockSeen.begin() + renders, t.lockSeen.end()),
                  (std::vector<bool>{true, false}));
    }
}

TEST(SelectedChannel, NothingSelectedDoesNothing)
{
    KeypadDownloadFixture t(QList<MapChannel>(10), 10, 1);
    // MoveNext past the last record leaves no current record, so hasSelectedChannel is false.
    t.program.stores().channelMapSource.Recordset().MoveLast();
    t.program.stores().channelMapSource.Recordset().MoveNext(); // past the last record
    auto download = commandOf<ChannelDownload>(t.program);
    EXPECT_FALSE(download.hasSelectedChannel());
    download.SelectedChannelToScanner();
    EXPECT_TRUE(t.log.entries.empty());
    EXPECT_TRUE(t.prompts.calls().empty());
}
