#include "app/KeySetupModel.h"

#include "app/StartUp.h"
#include "keypad/KeypadDecoder.h"
#include "keypad/PtyProgram.h"
#include "profile/ProfileFixture.h"
#include "support/InstallFixture.h"

#include <QFile>
#include <set>

namespace {

using Answer = UserPrompts::Answer;
using Buttons = UserPrompts::Buttons;
using Icon = UserPrompts::Icon;
using K = KeySetupModel;

// The golden profile's positions of the keys the tests click.
constexpr int MAN = 4, LO = 11, DELAY = 12, PGM = 19, E = 20, PRI = 27;

// The golden profile read as start-up reads it, with the editor opened on it.
struct EditorFixture : ProfileFixture
{
    K &editor = program.keySetup;

    EditorFixture() : ProfileFixture(QStringLiteral("GOLD"))
    {
        readAll();
        editor.open(program);
        prompts.clear();
    }
    std::set<K::Button> disabled() const
    {
        std::set<K::Button> off;
        for (int b = 0; b < K::ButtonCount; ++b)
            if (!editor.enabled[std::size_t(b)])
                off.insert(K::Button(b));
        return off;
    }
};

} // namespace

TEST(KeySetupEditor, OpeningFillsBoxesListsAndLabels)
{
    EditorFixture t;
    const K &k = t.editor;
    EXPECT_EQ(k.keyNames[MAN], "MAN");
    EXPECT_EQ(k.keyNames[5], ""); // "/" leaves the box empty
    EXPECT_EQ(k.keyNames[55], "FUNC");
    EXPECT_EQ(k.channelSequence.size(), 8);
    EXPECT_TRUE(k.prioritySequence.isEmpty());
    EXPECT_EQ(QStringList({k.numberOfBanks, k.numberOfChannels, k.priorityKey, k.lockoutKey, k.delayKey}),
              QStringList({"10", "200", "PRI", "L/O", "DELAY"}));
    EXPECT_EQ(k.selected, K::Channel);
    EXPECT_EQ(k.instruction, K::openingInstruction());
    EXPECT_TRUE(t.disabled().empty());
    EXPECT_FALSE(k.boxesReadOnly);
}

// Which buttons each mode disables, and that "Stop" brings every one back.
TEST(KeySetupEditor, EachModeDisablesItsButtonsAndStopEnablesAll)
{
    struct Case
    {
        const char *name;
        std::function<void(Program &, K &)> enter;
        std::set<K::Button> off;
        bool red;
    };
    const Case cases[] = {
        {"record channel",
         [](Program &p, K &k) { k.Record(p); },
         {K::SaveButton, K::CancelButton, K::ModeKeyButton, K::PriorityKeyButton, K::LockOutKeyButton,
          K::DelayKeyButton, K::TryItButton, K::SetModeDefaultsButton, K::PortButton},
         true},
        {"record scan",
         [](Program &p, K &k) {
             k.selectSequence(K::Scan);
             k.Record(p);
         },
         {K::SaveButton, K::CancelButton, K::PriorityKeyButton, K::LockOutKeyButton, K::DelayKeyButton,
          K::TryItButton},
         true},
        {"record priority",
         [](Program &p, K &k) {
             k.selectSequence(K::Priority);
             k.Record(p);
         },
         {K::SaveButton, K::CancelButton, K::PriorityKeyButton, K::LockOutKeyButton, K::DelayKeyButton,
          K::TryItButton},
         true},
        {"capture mode",
         [](Program &p, K &k) { k.capture(p, K::Mode); },
         {K::RecordButton, K::TryItButton, K::PortButton, K::SetModeDefaultsButton, K::SaveButton,
          K::CancelButton, K::PriorityKeyButton, K::LockOutKeyButton, K::DelayKeyButton},
         true},
        {"capture delay",
         [](Program &p, K &k) { k.capture(p, K::Delay); },
         {K::RecordButton, K::TryItButton, K::PortButton, K::SetModeDefaultsButton, K::SaveButton,
          K::CancelButton, K::ModeKeyButton, K::PriorityKeyButton, K::LockOutKeyButton},
         true},
        {"try it",
         [](Program &, K &k) { k.TryIt(); },
         {K::RecordButton, K::PriorityKeyButton, K::LockOutKeyButton, K::DelayKeyButton, K::TryItButton},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture t;
        c.enter(t.program, t.editor);
        EXPECT_EQ(t.disabled(), c.off);
        EXPECT_TRUE(t.editor.boxesReadOnly);
        EXPECT_EQ(t.editor.boxesRed, c.red);
        EXPECT_TRUE(t.prompts.calls().empty());
        t.editor.Stop();
        EXPECT_TRUE(t.disabled().empty());
        EXPECT_FALSE(t.editor.boxesReadOnly || t.editor.boxesRed || t.editor.frameRed || t.editor.tryIt);
        EXPECT_EQ(t.editor.instruction,
                  "Type the names of the keys in the X,Y coordinates to indicate how you "
                  "have wired the interface to the radio.");
    }
}

// A second "Record" or capture of the same kind is refused with its own
// message; a refused "Record" still disables Save and Cancel.
TEST(KeySetupEditor, AlreadyInAModeIsToldAndTheListIsKept)
{
    EditorFixture t;
    K &k = t.editor;
    k.Record(t.program);
    k.clickBox(t.program, MAN);
    k.selectSequence(K::Scan);
    k.Record(t.program); // another sequence: allowed, its own flag is clear
    k.selectSequence(K::Channel);
    k.Record(t.program);
    k.selectSequence(K::Scan);
    k.Record(t.program);
    EXPECT_EQ(k.channelSequence, QStringList{"MAN"});
    EXPECT_TRUE(k.recording[K::Channel] && k.recording[K::Scan]);

    EditorFixture c;
    c.editor.Stop();
    c.editor.capture(c.program, K::Lockout);
    c.editor.capture(c.program, K::Lockout);
    c.editor.Stop();
    c.editor.selectSequence(K::Priority);
    c.editor.Record(c.program);
    c.editor.Record(c.program);
    EXPECT_EQ(
        t.prompts.messages() + c.prompts.messages(),
        QStringList({"You are already in the Channel Programming mode. Press \"Stop\" to end.",
                     "You are already in the Search Range Programming mode. Press \"Stop\" to end.",
                     "You are already in the Lockout Key Programming mode. Press \"Stop\" to end.",
                     "You are already in the Priority Sequence Programming mode. Press \"Stop\" to end."}));
    EXPECT_FALSE(c.editor.enabled[K::SaveButton] || c.editor.enabled[K::CancelButton]);
}

TEST(KeySetupEditor, ClicksAndPlaceholdersAppendToEveryRecordingList)
{
    EditorFixture t;
    K &k = t.editor;
    const QStringList scanBefore = k.scanSequence;
    // Nothing recording: the placeholders change nothing.
    k.AddDelay();
    k.EnterFreq();
    k.Digits();
    k.clickBox(t.program, MAN);
    EXPECT_EQ(k.scanSequence, scanBefore);
    EXPECT_EQ(k.channelSequence.size(), 8);

    k.Record(t.program); // clears only the channel list
    EXPECT_TRUE(k.channelSequence.isEmpty());
    EXPECT_EQ(k.scanSequence, scanBefore);
    k.selectSequence(K::Priority);
    k.Record(t.program);
    k.clickBox(t.program, MAN);
    k.clickBox(t.program, MAN);
    k.Digits();
    k.clickBox(t.program, PGM);
    k.EnterFreq();
    k.AddDelay();
    k.clickBox(t.program, 5); // an empty box is no key: nothing is recorded
    const QStringList expected = {"MAN", "MAN", "Enter Channel", "PGM", "Enter Frequency", "Pause100mS"};
    EXPECT_EQ(k.channelSequence, expected);
    EXPECT_EQ(k.prioritySequence, expected);
    k.Stop();
    k.clickBox(t.program, E);
    EXPECT_EQ(k.channelSequence, expected); // the lists keep what was recorded
}

// The label shows the key as clicked, memory holds it without blanks; the
// capture ends with the click, and so does a recording that was running.
TEST(KeySetupEditor, CaptureTakesOneClickAndEndsRecordingToo)
{
    EditorFixture t;
    K &k = t.editor;
    k.keyNames[LO] = "  L/O ";
    k.capture(t.program, K::Lockout);
    k.clickBox(t.program, LO);
    EXPECT_EQ(k.lockoutKey, "  L/O ");
    EXPECT_EQ(t.program.profile().LockoutKey, "L/O");
    EXPECT_TRUE(t.disabled().empty());
    k.clickBox(t.program, DELAY);
    EXPECT_EQ(k.lockoutKey, "  L/O ");

    k.selectSequence(K::Scan);
    k.Record(t.program);
    EXPECT_TRUE(k.enabled[K::ModeKeyButton]);
    k.capture(t.program, K::Mode);
    k.clickBox(t.program, PRI);
    EXPECT_EQ(k.scanSequence, QStringList{"PRI"});
    EXPECT_EQ(t.program.profile().ModeKey, "PRI");
    EXPECT_FALSE(k.recording[K::Scan]);
    k.clickBox(t.program, MAN);
    EXPECT_EQ(k.scanSequence, QStringList{"PRI"});
    EXPECT_TRUE(t.prompts.calls().empty());
}

// A sequence recorded by clicking is saved in the profile's own format: the
// golden file's channel sequence recorded afresh gives that file byte for byte.
TEST(KeySetupEditor, RecordedSequenceSavesByteForByteAndReadsBack)
{
    EditorFixture t;
    K &k = t.editor;
    const QByteArray golden = t.profile();
    k.Record(t.program);
    k.clickBox(t.program, MAN);
    k.Digits();
    k.clickBox(t.program, PGM);
    k.EnterFreq();
    k.clickBox(t.program, E);
    k.clickBox(t.program, LO);
    k.clickBox(t.program, DELAY);
    k.AddDelay();
    k.Stop();
    t.program.window.caption.clear();

    EXPECT_TRUE(k.Save(t.program));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"The keyboard map has been saved in " + t.install + "GOLD.dat."});
    EXPECT_EQ(t.profile(), golden);
    EXPECT_FALSE(k.loaded); // closed
    EXPECT_EQ(t.program.profile().ChannelSequence[7], "Pause100mS");
    EXPECT_EQ(t.program.profile().ChannelSequence[8], ";");
    EXPECT_EQ(t.program.window.caption, "GOLD Programming Panel"); // the map was read again
}

TEST(KeySetupEditor, SaveTakesCountsAndKeysIntoMemoryAndReadsModesAgain)
{
    EditorFixture t;
    K &k = t.editor;
    k.numberOfBanks = "20";
    k.numberOfChannels = "400";
    k.keyNames[0] = "ONE";
    t.program.modeDefaults.rows[5] = {"400", "470", "AM"};
    WindowModelAccess::setCurrentPage(t.program.window, 3);
    EXPECT_TRUE(k.Save(t.program));
    EXPECT_EQ(t.program.profile().NumberOfBanks, 20);
    EXPECT_EQ(t.program.profile().NumberOfChannels, 400);
    EXPECT_EQ(t.program.profile().KeyName[0], "ONE");
    EXPECT_EQ(t.program.profile().ModeRanges[5].mode, 1);
    EXPECT_EQ(t.program.window.currentPage(), 1);
}

// What the reader could not take back is refused before anything is
// written; memory and file keep their old values and the editor stays open.
TEST(KeySetupEditor, SaveRefusesWhatTheProfileCannotHold)
{
    struct Case
    {
        const char *name;
        std::function<void(K &)> edit;
        const char *message;
    };
    const Case cases[] = {
        {"banks zero", [](K &k) { k.numberOfBanks = "0"; },
         "Number of Banks must be a whole number from 1 to 32767. Nothing was saved."},
        {"banks text", [](K &k) { k.numberOfBanks = "ten"; },
         "Number of Banks must be a whole number from 1 to 32767. Nothing was saved."},
        {"channels too many", [](K &k) { k.numberOfChannels = "40000"; },
         "Number of Channels must be a whole number from 1 to 32767. Nothing was saved."},
        {"channels fraction", [](K &k) { k.numberOfChannels = "20.5"; },
         "Number of Channels must be a whole number from 1 to 32767. Nothing was saved."},
        {"comma", [](K &k) { k.keyNames[9] = "A,B"; },
         "The key name \"A,B\" at X,Y 1,1 cannot be stored. Key names may not contain a comma or begin with "
         "a "
         "double quote or \";\". Nothing was saved."},
        {"quote", [](K &k) { k.keyNames[0] = "\"X"; },
         "The key name \"\"X\" at X,Y 0,0 cannot be stored. Key names may not contain a comma or begin with "
         "a "
         "double quote or \";\". Nothing was saved."},
        {"special", [](K &k) { k.delayKey = "D,L"; },
         "The special key \"D,L\" cannot be stored. Key names may not contain a comma or begin with a double "
         "quote or \";\". Nothing was saved."},
        {"25 steps", [](K &k) { k.scanSequence = QStringList(25, "MAN"); },
         "Your scan sequence has 25 steps, but a sequence can hold at most 24. Please reprogram the Scan "
         "Range "
         "Sequence. Nothing was saved."},
        {"empty step", [](K &k) { k.channelSequence.insert(2, QString()); },
         "Step 3 of your channel sequence is empty. Please reprogram the Channel Sequence. Nothing was "
         "saved."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture t;
        const QByteArray before = t.profile();
        c.edit(t.editor);
        EXPECT_FALSE(t.editor.Save(t.program));
        EXPECT_EQ(t.prompts.messages(), QStringList{c.message});
        EXPECT_EQ(t.profile(), before);
        EXPECT_EQ(t.program.profile().NumberOfBanks, 10);
        EXPECT_EQ(t.program.profile().NumberOfChannels, 200);
        EXPECT_TRUE(t.editor.loaded);
    }
}

// A step that names no key: the writer refuses, the file stays, and the
// editor stays open with what was recorded.
TEST(KeySetupEditor, WriterRefusalKeepsTheEditorOpen)
{
    EditorFixture t;
    const QByteArray before = t.profile();
    t.editor.scanSequence.append("NOKEY");
    EXPECT_FALSE(t.editor.Save(t.program));
    EXPECT_EQ(t.profile(), before);
    EXPECT_EQ(t.prompts.messages().last(), "Could Not Save Configuration File.");
    EXPECT_EQ(t.editor.scanSequence.last(), "NOKEY");
}

// A map that cannot be read again after the save asks whether to go on; No
// keeps the editor open, Yes closes it. A delay factor damaged on disk does
// that: no editor changed it, so the save writes it back as it was.
TEST(KeySetupEditor, MapThatCannotBeReadAgainAsksWhetherToGoOn)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ProfileFixture t(QStringLiteral("GOLD"));
        t.replaceInProfile(";DelayFactor\r\n 150 \r\n", ";DelayFactor\r\nfast\r\n");
        t.prompts.answer(Answer::No); // "know more" of the start-up read
        ASSERT_FALSE(t.file().ReadKeyboardMap());
        K &editor = t.program.keySetup;
        editor.open(t.program);
        t.prompts.clear();
        t.prompts.answer(Answer::No); // "know more" of the reader's failure
        t.prompts.answer(answer);
        EXPECT_EQ(editor.Save(t.program), answer == Answer::Yes);
        EXPECT_TRUE(t.profile().contains(";DelayFactor\r\nfast\r\n"));
        const auto boxes = t.prompts.messageBoxes();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].text,
                  "Error Intializing Keyboard Map. Press Yes to continue with initialization.");
        EXPECT_EQ(boxes[2].title, "Error Intializing Keyboard Map");
        EXPECT_EQ(boxes[2].buttons, Buttons::YesNo);
        EXPECT_EQ(boxes[2].icon, Icon::Question);
        EXPECT_EQ(editor.loaded, answer == Answer::No);
    }
}

TEST(KeySetupEditor, CancelWritesNothingButCapturedKeysStay)
{
    EditorFixture t;
    const QByteArray before = t.profile();
    t.editor.keyNames[0] = "CHANGED";
    t.editor.capture(t.program, K::PriorityKey);
    t.editor.clickBox(t.program, MAN);
    t.editor.Cancel();
    EXPECT_EQ(t.profile(), before);
    EXPECT_EQ(t.program.profile().PriorityKey, "MAN");
    EXPECT_FALSE(t.editor.loaded);
}

// A keyboard section missing or cut short: the messages, then an editor
// with empty (or partly filled) boxes whose save writes a complete profile.
TEST(KeySetupEditor, DamagedKeyboardSectionOpensEmptyAndSavesAWholeProfile)
{
    {
        EditorFixture t;
        t.replaceInProfile("[Keyboard Map Section]", "[Keyboard Map Sektion]");
        t.prompts.answer(Answer::No);
        t.editor.open(t.program);
        const auto boxes = t.prompts.messageBoxes();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].text, "Could Not Initialize the Keyboard Map. GOLD.dat may be corrupt.");
        EXPECT_EQ(boxes[1].text, boxes[0].text);
        EXPECT_EQ(boxes[2].text,
                  "An error occurred while loading the setup form. The configuration file for this "
                  "scanner may be corrupt. Do you want to know more about this error?");
        EXPECT_EQ(boxes[2].title, "Setup Error");
        EXPECT_EQ(boxes[2].icon, Icon::Question);
        EXPECT_TRUE(std::all_of(t.editor.keyNames.begin(), t.editor.keyNames.end(),
                                [](const QString &n) { return n.isEmpty(); }));
        t.editor.keyNames[0] = "SCAN";
        t.prompts.clear();
        EXPECT_TRUE(t.editor.Save(t.program));
        EXPECT_EQ(t.prompts.messages().size(), 1);
        EXPECT_EQ(t.program.profile().KeyName[0], "SCAN");
        EXPECT_EQ(t.program.profile().KeyName[1], "/");
        EXPECT_EQ(t.program.profile().ChannelSequence[0], ";");
    }
    {
        EditorFixture t;
        t.cutProfileAfter("\r\nPGM\r\n");
        t.prompts.answer(Answer::No);
        t.editor.open(t.program);
        EXPECT_EQ(t.prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(t.editor.keyNames[PGM], "PGM");
        EXPECT_EQ(t.editor.keyNames[E], "");
        t.prompts.clear();
        EXPECT_TRUE(t.editor.Save(t.program));
        EXPECT_EQ(t.prompts.messages().size(), 1) << t.prompts.messages().join('\n').toStdString();
        // Every section after the keyboard map is written again from memory.
        EXPECT_TRUE(t.profile().contains("[Default Modes Section]\r\n29\r\n29.7\r\nNFM\r\n"));
    }
}

TEST(KeySetupEditor, TryItPressesTheBoxPositionOnTheParallelPort)
{
    EditorFixture t;
    t.editor.TryIt();
    t.editor.keyNames[9] = "NOT A KEY"; // the position counts, not the name
    t.editor.clickBox(t.program, 9);
    t.editor.clickBox(t.program, 55 - 1);
    const DecodedTraffic traffic = decodeParallel(t.log, 888);
    ASSERT_EQ(traffic.presses.size(), 2u);
    EXPECT_EQ(traffic.presses[0].index, 9);
    EXPECT_EQ(traffic.presses[1].index, 54);
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join('\n').toStdString();
    EXPECT_FALSE(t.program.run().endRequested());
}

TEST(KeySetupEditor, TryItPressesOnARealSerialLine)
{
    PtyProgram t;
    ASSERT_TRUE(t.pty.isValid());
    t.program.profile().DelayFactor = 5;
    t.program.serial().setCommPort(1);
    t.program.serial().open();
    K &k = t.program.keySetup;
    k.loaded = true;
    k.TryIt();
    k.clickBox(t.program, 9);
    QByteArray seen;
    for (const PortLog::Entry &e : t.log.entries)
        if (e.kind == PortLog::Kind::Serial)
            seen += e.bytes;
    seen += t.pty.read(50);
    EXPECT_EQ(seen, QByteArray("\x01\x93\x92\x93\x91\x90\x91", 7));
}

// The serial path lets events run while a key is held. The key holds the
// command lock, and nothing the editor offers comes between its bytes: not a
// click on another box, not "Save", "Port", "Stop", "Record" or "Try It!".
TEST(KeySetupEditor, SecondClickWhileAKeyIsHeldIsIgnored)
{
    EditorFixture t;
    t.program.profile().DataPort = 1;
    t.serial.setCommPort(1);
    t.serial.open();
    t.log.clear();
    t.editor.TryIt();
    bool saved = true;
    bool locked = false;
    t.prompts.atEvents(t.prompts.eventCount() + 2, [&] {
        locked = t.program.window.commandsLocked;
        t.editor.clickBox(t.program, 0);
        saved = t.editor.Save(t.program);
        t.editor.port.selected = 4; // COM2
        t.editor.applyPort(t.program);
        t.editor.Stop();
        t.editor.TryIt();
        t.editor.Record(t.program);
        t.editor.Cancel();
    });
    t.editor.clickBox(t.program, 9);
    QByteArray seen;
    for (const PortLog::Entry &e : t.log.entries) {
        EXPECT_NE(e.kind, PortLog::Kind::SerialClose);
        if (e.kind == PortLog::Kind::Serial)
            seen += e.bytes;
    }
    EXPECT_EQ(seen, QByteArray("\x01\x93\x92\x93\x91\x90\x91", 7));
    EXPECT_TRUE(locked);
    EXPECT_FALSE(t.program.window.commandsLocked);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(t.editor.loaded);
    EXPECT_FALSE(t.editor.pressing);
    EXPECT_TRUE(t.editor.tryIt);
    EXPECT_FALSE(t.editor.recording[K::Channel]);
    EXPECT_EQ(t.program.profile().DataPort, 1);
    EXPECT_EQ(t.serial.commPort(), 1);
    EXPECT_TRUE(t.serial.isOpen());
}

TEST(KeySetupEditor, PortChoiceSwitchesTheSerialPortAndTakesTheDelay)
{
    EditorFixture t;
    PortSelection &port = t.editor.port;
    port.activate(t.program.profile());
    EXPECT_EQ(port.selected, 1); // 888
    EXPECT_EQ(port.delayFactor, "150");

    port.selected = 4; // COM2
    port.delayFactor = "250";
    t.editor.applyPort(t.program);
    EXPECT_EQ(t.program.profile().DataPort, 2);
    EXPECT_EQ(t.program.profile().DelayFactor, 250);
    EXPECT_TRUE(t.serial.isOpen());
    EXPECT_EQ(t.serial.commPort(), 2);

    // From one serial port to another the old one is closed first.
    port.selected = 6;
    t.editor.applyPort(t.program);
    EXPECT_EQ(t.serial.commPort(), 4);
    EXPECT_TRUE(t.serial.isOpen());

    // Back to a parallel port: the serial port is closed.
    port.selected = 0;
    t.editor.applyPort(t.program);
    EXPECT_EQ(t.program.profile().DataPort, 956);
    EXPECT_FALSE(t.serial.isOpen());

    // No option matches: nothing selected and DataPort kept.
    t.program.profile().DataPort = 5;
    port.activate(t.program.profile());
    EXPECT_EQ(port.selected, -1);
    t.editor.applyPort(t.program);
    EXPECT_EQ(t.program.profile().DataPort, 5);
    EXPECT_TRUE(t.prompts.calls().empty());

    port.selected = 3;
    t.serial.failOpen = true;
    t.prompts.answer(Answer::No);
    t.editor.applyPort(t.program);
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "An error occurred while trying to open COM 1. Do you want to know more about this error?");
    EXPECT_EQ(boxes[0].title, "Initialization Error");
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
}

TEST(KeySetupEditor, DelayFactorMustBeBelow65000)
{
    TestProgram t;
    PortSelection port;
    const std::pair<const char *, bool> cases[] = {{"0", true},    {"64999", true}, {"65000", false},
                                                   {"-1", false},  {"abc", false},  {"", false},
                                                   {" 250 ", true}};
    for (const auto &[text, accepted] : cases) {
        port.delayFactor = QString::fromLatin1(text);
        EXPECT_EQ(port.Done(t.prompts), accepted) << text;
    }
    EXPECT_EQ(t.prompts.messages(), QStringList(4, "Choose values between 0 and 65000"));
}

// Start-up with a damaged keyboard map: Yes opens the editor, its save mends
// the file, and start-up goes on to a working window.
TEST(KeySetupEditor, StartUpGoesOnAfterTheEditorMendsTheMap)
{
    InstallFixture t;
    const QString profile = t.install + "PRO2032.dat";
    QFile f(profile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // The keyboard map cannot be found.
    ASSERT_TRUE(text.contains("[Keyboard Map Section]"));
    text.replace("[Keyboard Map Section]", "[Keyboard Map Sektion]");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();

    t.prompts.answer(Answer::Yes); // run the configuration utility
    t.prompts.answer(Answer::No);  // "know more" of the editor's opening
    StartUp s(t.program);
    int opened = 0;
    s.openKeySetupEditor = [&] {
        ++opened;
        K &k = t.program.keySetup;
        k.open(t.program);
        for (int i = 0; i < 10; ++i)
            k.keyNames[std::size_t(i)] = QString::number(i);
        EXPECT_TRUE(k.Save(t.program)) << t.prompts.messages().join('\n').toStdString();
    };
    EXPECT_TRUE(s.run());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(t.program.run().endRequested());
    EXPECT_EQ(t.program.profile().KeyName[9], "9");
    EXPECT_EQ(t.program.window.caption, "PRO2032 Programming Panel");
    EXPECT_TRUE(t.prompts.allAnswersUsed());
}

// The start-up repair: a channel sequence too long to read, Yes, a sequence
// recorded afresh, Save. Only that sequence changes: what start-up had not
// read yet (databases, paths, port and delay, keypad, mode rows) is written
// back as the file has it, not from a program that never read it nor from
// the settings another model left behind.
TEST(KeySetupEditor, RepairAtStartUpChangesOnlyTheSequenceRecorded)
{
    InstallFixture t;
    const QString profile = t.install + "PRO2032.dat";
    const QByteArray channel = ";Channel\r\nMAN\r\nEnter Channel\r\nPGM\r\nEnter Frequency\r\nE\r\nMODE\r\n"
                               "L/O\r\nDELAY\r\n;\r\n";
    const QByteArray good = ProfileFixture::read(profile);
    ASSERT_TRUE(good.contains(channel));
    QByteArray damaged = good;
    damaged.replace(channel, ";Channel\r\n" + QByteArray("MAN\r\n").repeated(25) + ";\r\n");
    ProfileFixture::write(profile, damaged);
    t.program.saveStartupSetting("DefaultDatabase", "other.mdb");
    t.program.saveStartupSetting("DefaultChannelMap", "other.map");

    t.prompts.answer(Answer::Yes); // run the configuration utility
    StartUp s(t.program);
    s.openKeySetupEditor = [&] { recordChannelSequence(t); };
    EXPECT_TRUE(s.run());
    EXPECT_EQ(t.prompts.messages().first(),
              "The channel sequence in PRO2032.dat has more than 24 steps; a sequence can hold at most 24. "
              "Please reprogram the Channel Sequence.");
    QByteArray expected = good;
    expected.replace(channel, recordedChannelSection);
    EXPECT_EQ(ProfileFixture::read(profile), expected);
    EXPECT_EQ(t.program.profile().PanelKeyCount, 30);
    EXPECT_EQ(t.program.profile().DelayFactor, 100);
}
