/*
 * Drives the sequence player with a PRO-2032-like key layout and compares, case by case, the keys
 * pressed on the parallel port, the prompts shown and the result returned. A case picks one of
 * four players (a selected channel, a bank channel, a preview, or a search range), an optional
 * setup that changes the profile, and optionally one parallel write that fails. Each PlayerCase is
 * run by the parameterized test KeysAndMessages. A final test covers a leading blank for which no
 * key exists, which ends the program.
 */
#include "keypad/KeypadDecoder.h"
#include "programming/ChannelRecord.h"
#include "programming/SearchRange.h"
#include "programming/SequencePlayer.h"
#include "support/TestProgram.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The list index is the key code. "/" fills the codes with no key, and code 32 is LIMIT.
const QStringList pro2032Keys = {"1",   "2",     "3", "SCAN", "MAN", "/",   "/",    "/", "4",   "5", "6",
                                 "L/O", "DELAY", "/", "/",    "/",   "7",   "8",    "9", "PGM", "E", "/",
                                 "/",   "/",     ".", "0",    "CLR", "PRI", "MODE", "/", "/",   "/", "LIMIT"};
// "Enter Channel" and "Enter Frequency" are typed as digits. Channel position 44 gives "4 5", and
// 162.55 gives "1 6 2 . 5 5".
const QStringList channelSequence = {"MAN", "Enter Channel", "PGM", "Enter Frequency",
                                     "E",   "MODE",          "L/O", "DELAY"};
const QStringList prioritySequence = {"MAN", "Enter Channel", "PRI"};
const QStringList scanSequence = {"LIMIT",           "Enter Frequency", "LIMIT",
                                  "Enter Frequency", "LIMIT",           "Enter Frequency"};

// Writes ";" after the last step as the sequence's end, so at most 24 steps fit in the 25 slots.
// An empty list leaves only the ";".
void setSequence(std::array<QString, 25> &sequence, const QStringList &steps)
{
    for (int i = 0; i < steps.size(); ++i)
        sequence[i] = steps[i];
    sequence[steps.size()] = QStringLiteral(";");
}

// A PRO-2032 like profile on the parallel port; 162.55 is NFM by default.
struct PlayerFixture : TestProgram
{
    // With the given ranges, 162.55 lies in 137 to 174, which carries mode value 2. The cases show
    // that mode 2 presses no MODE key, while mode 1 presses it twice.
    PlayerFixture()
    {
        program.profile().ActiveScanner = QStringLiteral("PRO2032");
        program.profile().DataPort = 888;
        program.profile().DelayFactor = 7;
        for (int i = 0; i < pro2032Keys.size(); ++i)
            program.profile().KeyName[i] = pro2032Keys[i];
        // Code 40 is named by a single blank, so that a frequency with a leading blank can still
        // be typed as keys.
        program.profile().KeyName[40] = QStringLiteral(" "); // a key named by a blank
        setSequence(program.profile().ChannelSequence, channelSequence);
        setSequence(program.profile().PrioritySequence, prioritySequence);
        setSequence(program.profile().ScanSequence, scanSequence);
        program.profile().ModeKey = QStringLiteral("MODE");
        program.profile().PriorityKey = QStringLiteral("PRI");
        program.profile().LockoutKey = QStringLiteral("L/O");
        program.profile().DelayKey = QStringLiteral("DELAY");
        program.profile().ModeRanges[0] = {108.0, 137.0, 1};
        program.profile().ModeRanges[1] = {137.0, 174.0, 2};
    }
    // Turns the writes to port 888 back into the key names of the profile, in press order, with
    // pauses shown as "<pause>".
    QStringList pressed() const { return pressedNames(log, 888, program.profile().KeyName); }
};

// Selects which player function a case calls.
enum class Player { Selected, Bank, Preview, SearchRange };

// Default inputs: position 44 is channel "45", the lower limit is a number and the upper limit is
// text, so both kinds of limit are typed.
struct Input
{
    QVariant frequency = QStringLiteral("162.55");
    bool lockout = false;
    bool delay = false;
    bool priority = false;
    int mode = 0;
    int position = 44;
    QVariant lower = 162.4;
    QVariant upper = QStringLiteral("163.0");
    QVariant description = QStringLiteral("Marine");
};

// One row of the table: the expected keys, messages and result for one run.
struct PlayerCase
{
    const char *name;
    Player player;
    Input input;
    std::function<void(Program &)> setup;
    QStringList keys;
    QStringList messages;
    // Preview and search range return a bool, which the test maps to Completed or Failed.
    PlayResult result = PlayResult::Completed; // preview and search range: Completed or Failed
    // Counted from zero over all parallel writes. One press takes eight writes (two to the data
    // port, five to DataPort + 2 and one to DataPort + 3), so N * 8 is the first write of the key
    // pressed after N others. For example, 12 * 8 fails the thirteenth key.
    int failWriteNumber = -1;                  // the one parallel write that fails
};

const QString nonNumericChannel = QStringLiteral(
    "The frequency contains non-numeric data or the \"Skip\" flag. This channel will not be programmed.");
// Each case that sets DataPort to 1 routes the keys to COM1, and no case here opens it.
const QString notOpen = QStringLiteral("The selected com port (COM)1 is not open.");

// Blanks only separate names here, so a key named by a blank has to be listed explicitly, as in
// PriorityTypesTheFrequencyUntested.
QStringList keys(const QString &spaced)
{
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

// The frequency's leading blanks are dropped for the channel but kept in the priority sequence.
// Skip is refused with a message only by the selected-channel player and passed over silently by
// the bank player.
const PlayerCase playerCases[] = {
    {"SelectedChannelWithModeAndDelay",
     Player::Selected,
     {.delay = true, .mode = 1},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E MODE MODE DELAY"),
     {}},
    {"SelectedChannelEmptyIsStoredLockedOut",
     Player::Selected,
     {.frequency = QStringLiteral("Empty"), .mode = 2, .position = 0},
     {},
     keys("MAN 1 PGM 0 0 0 . 0 0 0 0 E L/O"),
     {}},
    {"SelectedChannelNoFrequencyAtAll",
     Player::Selected,
     {.frequency = QVariant(), .position = 9},
     {},
     keys("MAN 1 0 PGM 0 0 0 . 0 0 0 0 E L/O"),
     {}},
    {"SelectedChannelRefusesSkip",
     Player::Selected,
     {.frequency = QStringLiteral("Skip"), .priority = true},
     {},
     keys("MAN 4 5 PGM"),
     {nonNumericChannel},
     PlayResult::Skipped},
    {"SelectedChannelDropsLeadingBlanks",
     Player::Selected,
     {.frequency = QStringLiteral("  162.55")},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E"),
     {}},
    {"SelectedChannelThenPriority",
     Player::Selected,
     {.lockout = true, .priority = true, .mode = 2},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E L/O MAN 4 5 PRI"),
     {}},
    {"NoPriorityKeyNoPrioritySequence",
     Player::Selected,
     {.priority = true},
     [](Program &p) { p.profile().PriorityKey.clear(); },
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E"),
     {}},
    {"PriorityTypesTheFrequencyUntested",
     Player::Selected,
     {.frequency = QStringLiteral(" 1"), .priority = true},
     [](Program &p) {
         // The priority sequence types " 1" as it stands, so the blank becomes the key " " while
         // the channel part types only "1".
         setSequence(p.profile().PrioritySequence, {"Enter Frequency", "PRI"});
     },
     {"MAN", "4", "5", "PGM", "1", "E", " ", "1", "PRI"},
     {}},
    {"EmptySequenceStillEndsWithPriority",
     Player::Selected,
     {.priority = true},
     [](Program &p) { setSequence(p.profile().ChannelSequence, {}); },
     keys("MAN 4 5 PRI"),
     {}},
    {"PausesAndPlaceholdersFirst",
     Player::Selected,
     {},
     [](Program &p) {
         // Pauses are kept where they stand and show up as "<pause>" between the typed keys.
         setSequence(p.profile().ChannelSequence, {"Pause100mS", "Enter Frequency", "Pause100mS", "E"});
     },
     keys("<pause> 1 6 2 . 5 5 <pause> E"),
     {}},
    {"DotAsDelayKey",
     Player::Selected,
     {},
     [](Program &p) {
         // Once "." is the delay key, a "." step is pressed only when the record asks for a delay,
         // while the dot inside the frequency is still typed.
         p.profile().DelayKey = QStringLiteral(".");
         setSequence(p.profile().ChannelSequence, {"Enter Frequency", "."});
     },
     keys("1 6 2 . 5 5"),
     {}},
    {"DotAsDelayKeyAskedFor",
     Player::Selected,
     {.delay = true},
     [](Program &p) {
         p.profile().DelayKey = QStringLiteral(".");
         setSequence(p.profile().ChannelSequence, {"Enter Frequency", "."});
     },
     keys("1 6 2 . 5 5 ."),
     {}},
    {"EmptyLockoutKeyMakesAnEmptyStepNothing",
     Player::Selected,
     {.lockout = true},
     [](Program &p) {
         // With no lockout key, the empty step matches it and presses nothing, and "L/O" is then
         // pressed as an ordinary key.
         p.profile().LockoutKey.clear();
         setSequence(p.profile().ChannelSequence, {"E", "", "L/O"});
     },
     keys("E L/O"),
     {}},
    {"ModeZeroPressesNoModeKey",
     Player::Selected,
     {.mode = 0},
     [](Program &p) { setSequence(p.profile().ChannelSequence, {"MODE"}); },
     {},
     {}},
    {"ModeOutsideEveryRange",
     Player::Selected,
     {.frequency = QStringLiteral("30.5"), .mode = 3},
     [](Program &p) {
         // 30.5 lies in no mode range, so the MODE step gives a message and is passed over, while
         // "E" is still pressed.
         setSequence(p.profile().ChannelSequence, {"MODE", "E"});
     },
     keys("E"),
     {"This frequency could not be found in the default modes database."}},
    // A failed key stops every player at once: the port's message is not
    // repeated for the keys that would follow.
    {"ClosedPortStopsTheTyping",
     Player::Selected,
     {.position = 11},
     [](Program &p) {
         // The pause runs before the first key reaches the closed port, and that key's failure
         // ends the typing with one port message plus the download message.
         p.profile().DataPort = 1;
         setSequence(p.profile().ChannelSequence, {"Pause100mS", "Enter Channel", "MAN", "E"});
     },
     keys("<pause>"),
     {notOpen, "Could not download to scanner"},
     PlayResult::Failed},
    {"SelectedChannelStopsInThePrioritySequence",
     Player::Selected,
     {.priority = true},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E MAN"),
     {"Could not download to scanner"},
     PlayResult::Failed,
     12 * 8}, // the priority sequence's "4"

    {"BankSkipsSilently",
     Player::Bank,
     {.frequency = QStringLiteral("Skip"), .priority = true},
     {},
     keys("MAN 4 5 PGM"),
     {},
     PlayResult::Skipped},
    {"BankDropsLeadingBlanks",
     Player::Bank,
     {.frequency = QStringLiteral(" 162.55"), .priority = true},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E MAN 4 5 PRI"),
     {}},
    {"BankStopsAtAClosedPortWithoutAWordOfItsOwn",
     Player::Bank,
     {.position = 0},
     [](Program &p) { p.profile().DataPort = 1; },
     {},
     {notOpen},
     PlayResult::Failed},
    {"BankStopsInTheFrequency",
     Player::Bank,
     {.priority = true},
     {},
     keys("MAN 4 5 PGM 1 6 2"),
     {},
     PlayResult::Failed,
     7 * 8}, // the "."
    {"BankStopsInTheModePresses",
     Player::Bank,
     {.delay = true, .priority = true, .mode = 1},
     {},
     keys("MAN 4 5 PGM 1 6 2 . 5 5 E"),
     {},
     PlayResult::Failed,
     11 * 8}, // the first of two MODE presses

    {"PreviewProgramsTheLastChannel",
     Player::Preview,
     {.lockout = true},
     {},
     keys("MAN 2 0 0 PGM 1 6 2 . 5 5 E MODE L/O"),
     {}},
    {"PreviewSubstitutesNonNumeric",
     Player::Preview,
     {.frequency = QStringLiteral("Skip"), .delay = true},
     {},
     keys("MAN 2 0 0 PGM 0 0 0 . 0 0 0 0 E MODE DELAY"),
     {"The frequency specified is a non-numeric value. 000.0000 will be programmed."}},
    {"PreviewPassesOverEmpty",
     Player::Preview,
     {.frequency = QStringLiteral("Empty"), .lockout = true},
     {},
     {},
     {}},
    {"PreviewPassesOverNothing", Player::Preview, {.frequency = QString()}, {}, {}, {}},
    {"PreviewStopsAtAClosedPort",
     Player::Preview,
     {},
     [](Program &p) { p.profile().DataPort = 1; },
     {},
     {notOpen},
     PlayResult::Failed},

    {"SearchRangeLowerThenUpper",
     Player::SearchRange,
     {},
     {},
     keys("LIMIT 1 6 2 . 4 LIMIT 1 6 3 . 0 LIMIT 1 6 3 . 0"),
     {}},
    {"SearchRangeNonNumericLimit",
     Player::SearchRange,
     {.lower = QStringLiteral("low")},
     [](Program &p) { setSequence(p.profile().ScanSequence, {"Enter Frequency"}); },
     keys("0 0 0 . 0 0 0 0"),
     {"Frequencies must be numeric values. 0000.0000 will be substituted"}},
    {"SearchRangeEmptyLimitIsNotNumeric",
     Player::SearchRange,
     {.upper = QVariant()},
     {},
     keys("LIMIT 1 6 2 . 4 LIMIT 0 0 0 . 0 0 0 0 LIMIT 0 0 0 . 0 0 0 0"),
     {"Frequencies must be numeric values. 0000.0000 will be substituted",
      "Frequencies must be numeric values. 0000.0000 will be substituted"}},
    {"SearchRangeKnowsNoSpecialKeys",
     Player::SearchRange,
     {},
     [](Program &p) {
         // The search range player presses these names as plain keys, with no special handling for
         // lockout, delay or mode.
         setSequence(p.profile().ScanSequence, {"L/O", "DELAY", "MODE"});
     },
     keys("L/O DELAY MODE"),
     {}},
    {"SearchRangeWithoutDescription", Player::SearchRange, {.description = QString()}, {}, {}, {}},
    {"SearchRangeStopsWhereThePortFails",
     Player::SearchRange,
     {},
     {},
     keys("LIMIT 1 6 2"),
     {},
     PlayResult::Failed,
     4 * 8}, // the "." of the lower limit
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const PlayerCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlayerTable : public ::testing::TestWithParam<PlayerCase>
{
};

} // namespace

// A fresh fixture for each case, with setup applied before the failing write is armed and the
// record is built.
TEST_P(PlayerTable, KeysAndMessages)
{
    const PlayerCase &c = GetParam();
    PlayerFixture t;
    if (c.setup)
        c.setup(t.program);
    t.parallel.failWriteNumber = c.failWriteNumber;
    const Input &in = c.input;
    ChannelRecord record;
    record.frequency = in.frequency;
    record.lockout = in.lockout;
    record.delay = in.delay;
    record.priority = in.priority;
    record.mode = in.mode;
    record.position = in.position;

    // Maps the bool returned by preview and search range onto the results that the table compares.
    const auto sent = [](bool ok) { return ok ? PlayResult::Completed : PlayResult::Failed; };
    PlayResult result = PlayResult::Completed;
    switch (c.player) {
    case Player::Selected: result = playerOf(t.program).playSelectedChannel(record); break;
    case Player::Bank: result = playerOf(t.program).playBankChannel(record); break;
    case Player::Preview:
        result = sent(playerOf(t.program).playPreview(in.frequency.toString(), in.lockout, in.delay));
        break;
    case Player::SearchRange:
        // The braces give description, lower and upper in that order.
        result = sent(playerOf(t.program).playSearchRange({in.description, in.lower, in.upper}));
        break;
    }
    // A port that refuses one write works again after it, so a player that
    // went on would show here.
    EXPECT_EQ(t.pressed(), c.keys);
    EXPECT_EQ(t.prompts.messages(), c.messages);
    EXPECT_EQ(result, c.result);
    // Only the missing-key test below ends the program, so no table case may request the end of
    // the run.
    EXPECT_FALSE(t.program.run().endRequested());
    // Every box offers only Ok. Search limit messages start with "Frequencies" and carry their own
    // title, and all the others carry "Dialoom".
    for (const UserPrompts::Message &m : t.prompts.messageBoxes()) {
        EXPECT_EQ(m.buttons, UserPrompts::Buttons::Ok);
        EXPECT_EQ(m.title,
                  m.text.startsWith(QStringLiteral("Frequencies")) ? "Search Limit Error" : "Dialoom");
    }
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerTable, ::testing::ValuesIn(playerCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same input as PriorityTypesTheFrequencyUntested, but with no key named by a blank.
TEST(Player, LeadingBlankWithoutSuchKeyEndsTheProgramAndTheRunStopsQuietly)
{
    PlayerFixture t;
    // Code 40 now holds "/", so no key is named " ".
    t.program.profile().KeyName[40] = QStringLiteral("/");
    setSequence(t.program.profile().PrioritySequence, {"Enter Frequency", "PRI"});
    ChannelRecord record;
    record.frequency = QStringLiteral(" 1");
    record.priority = true;
    // Position 0 is channel "1", which gives the "MAN 1" at the start of the expected keys.
    record.position = 0;
    EXPECT_EQ(playerOf(t.program).playSelectedChannel(record), PlayResult::Failed);
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(t.prompts.messages(),
              QStringList({"There must be an error in PRO2032.dat for the key  . The program will abort."}));
    // The channel's keys went out; nothing after the missing key did.
    EXPECT_EQ(t.pressed(), keys("MAN 1 PGM 1 E"));
}
