#include "programming/BankDownload.h"
#include "db/RecordSet.h"
#include "programming/KeypadDownloadFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

const QString bankQuestion =
    QStringLiteral("You are about to begin a download of this entire bank. Once you start, "
                   "pressing ESC will abort the operation. Do you want to continue?");
const QString scannerQuestion =
    QStringLiteral("You are about to begin a download of the entire scanner. Once you "
                   "start, pressing ESC will abort the operation. Do you want to continue?");

// "All Banks" of 50 numeric channels in 3 banks announces its keys' time: 48
// channels of 9 keys (MAN, PGM, 1 6 2 . 5 5, E) and the digits of channels
// 1-16, 18-33 and 34-49, 519 keys of 206 ms on the parallel port (4 strobe
// waits of 50 ms and 2 rests of DelayFactor 3).
QString scannerQuestionTaking(const QString &duration)
{
    return scannerQuestion + QStringLiteral(" Sending them takes about ") + duration + u'.';
}

QList<MapChannel> numericChannels(int count)
{
    return QList<MapChannel>(count, MapChannel{.frequency = QStringLiteral("162.55")});
}

// The prompts since call `from` in short: "?" a question, "!" a message, "e" a
// pending-events call, "b" a beep; the busy pointer is left out.
QString trace(const ScriptedPrompts &prompts, std::size_t from = 0)
{
    QString out;
    for (std::size_t i = from; i < prompts.calls().size(); ++i) {
        const ScriptedPrompts::Call &c = prompts.calls()[i];
        switch (c.kind) {
        case Kind::Message: out += c.message.buttons == UserPrompts::Buttons::Ok ? u'!' : u'?'; break;
        case Kind::Events: out += u'e'; break;
        case Kind::Beep: out += u'b'; break;
        case Kind::Busy: break;
        default: out += u'x'; break;
        }
    }
    return out;
}

// Channel numbers "first+1" ... completed, `count` of them.
QStringList completed(int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(first + i + 1) + u'+';
    return out;
}

// Pending-events calls that one bank tab selection makes in the window model.
int tabSelectionEvents()
{
    KeypadDownloadFixture t(numericChannels(50), 50, 3);
    const int before = t.prompts.count(Kind::Events);
    t.program.window.selectBankTab(1);
    return t.prompts.count(Kind::Events) - before;
}

void expectConfirmation(const ScriptedPrompts &prompts, const QString &question)
{
    ASSERT_FALSE(prompts.messageBoxes().empty());
    const UserPrompts::Message m = prompts.messageBoxes().front();
    EXPECT_EQ(m.text, question);
    EXPECT_EQ(m.title, "Download Bank");
    EXPECT_EQ(m.buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(m.icon, UserPrompts::Icon::Exclamation);
    EXPECT_TRUE(m.systemModal);
}

} // namespace

// 50 channels in 3 banks: q = 16.67, so every bank stores 16 channels, from
// positions 0, 17 (16.67 rounded) and 33 (33.33 rounded).
TEST(BankDownload, SelectedBankWalksARealNumberOfChannels)
{
    const struct
    {
        int tab, first;
    } cases[] = {{0, 0}, {1, 17}, {2, 33}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        KeypadDownloadFixture t(numericChannels(50), 50, 3);
        t.program.window.selectBankTab(c.tab);
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(c.first +
                                                                            5); // a row of the bank selected
        const std::size_t from = t.prompts.calls().size();
        t.prompts.answer(UserPrompts::Answer::Yes);
        auto download = commandOf<BankDownload>(t.program);
        std::size_t focusedAt = 0;
        download.focusChannelGrid = [&] { focusedAt = t.prompts.calls().size() - from; };

        download.SelectedBankToScanner();

        EXPECT_EQ(t.channelsEntered(), completed(c.first, 16));
        EXPECT_EQ(focusedAt, 1u); // after the confirmation, before the run
        EXPECT_EQ(trace(t.prompts, from), u'?' + QString(16, u'e') + QStringLiteral("b!"));
        const UserPrompts::Message done = t.prompts.messageBoxes().back();
        EXPECT_EQ(done.text, "Download Complete");
        EXPECT_EQ(done.title, "Dialoom");
        EXPECT_TRUE(done.systemModal);
        EXPECT_EQ(t.position(), c.first);
        EXPECT_EQ(t.program.window.selectedBankTab, c.tab);
        EXPECT_FALSE(t.program.window.commandsLocked);
    }
}

TEST(BankDownload, ConfirmationsAndNo)
{
    const struct
    {
        bool (BankDownload::*command)();
        QString question;
    } cases[] = {{&BankDownload::SelectedBankToScanner, bankQuestion},
                 {&BankDownload::AllBanksToScanner, scannerQuestionTaking("1 minute 47 seconds")}};
    for (const auto &c : cases) {
        KeypadDownloadFixture t(numericChannels(50), 50, 3);
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(7);
        t.prompts.answer(UserPrompts::Answer::No);
        auto download = commandOf<BankDownload>(t.program);
        bool focused = false;
        download.focusChannelGrid = [&] { focused = true; };
        (download.*c.command)();
        expectConfirmation(t.prompts, c.question);
        EXPECT_EQ(trace(t.prompts), "?");
        EXPECT_TRUE(t.log.entries.empty());
        EXPECT_FALSE(focused);
        EXPECT_EQ(t.position(), 7);
    }
}

// Skip leaves its channel half entered without a word; Empty is stored locked
// out; the priority and mode steps follow the records.
TEST(BankDownload, ChannelsOfABankFollowTheirRecords)
{
    KeypadDownloadFixture t({{.frequency = "162.55", .priority = true},
                             {.frequency = "Skip", .priority = true},
                             {.frequency = "Empty"},
                             {.frequency = "121.5", .delay = true, .mode = 3},
                             {.frequency = "155.1"}},
                            8, 2);
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).SelectedBankToScanner();
    EXPECT_EQ(t.pressed().join(u' '), "MAN 1 PGM 1 6 2 . 5 5 E MAN 1 PRI "
                                      "MAN 2 PGM "
                                      "MAN 3 PGM 0 0 0 . 0 0 0 0 E L/O "
                                      "MAN 4 PGM 1 2 1 . 5 E MODE MODE DELAY");
    EXPECT_EQ(t.prompts.messages(), QStringList({bankQuestion, "Download Complete"}));
    EXPECT_EQ(t.position(), 0);
}

// Esc at the first pending-events point: one channel is stored, the walk beeps
// and the command still beeps and reports.
TEST(BankDownload, EscBeforeTheFirstChannelEnds)
{
    KeypadDownloadFixture t(numericChannels(50), 50, 3);
    t.program.window.selectBankTab(1);
    const std::size_t from = t.prompts.calls().size();
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.escAtEvent(1);
    commandOf<BankDownload>(t.program).SelectedBankToScanner();
    EXPECT_EQ(t.channelsEntered(), QStringList{"18+"});
    EXPECT_EQ(trace(t.prompts, from), "?ebb!");
    EXPECT_EQ(t.prompts.messages().last(), "Download Complete");
    EXPECT_EQ(t.position(), 17);
    EXPECT_EQ(t.program.window.selectedBankTab, 1);
}

namespace {

// A failure ends the whole command: the port's message (or the engine error)
// once, no completion, the map back at the bank's first channel, and what
// reached the scanner stays. The ports that refuse one write work again after
// it, so a walk that went on would show in the log.
const QString notOpen = QStringLiteral("The selected com port (COM)1 is not open.");
const QString writeFailed = QStringLiteral("COM1 write failed");
const QString noRecord = QStringLiteral("Error Downloading to Radio. Error Number 3021");

struct FailureCase
{
    const char *name;
    std::function<void(KeypadDownloadFixture &)> setup;
    int mapSize;
    QStringList messages; // after the confirmation
    QStringList channels; // channelsEntered(), parallel port only
    int writes;           // port writes made
    int events;           // pending-events calls after the confirmation
    int tab = 1, position = 17;
};

void serialPort(KeypadDownloadFixture &t)
{
    t.program.profile().DataPort = 1;
    t.serial.open();
    t.log.clear();
}

int portWrites(const PortLog &log)
{
    return int(std::count_if(log.entries.begin(), log.entries.end(), [](const PortLog::Entry &e) {
        return e.kind == PortLog::Kind::Parallel || e.kind == PortLog::Kind::Serial;
    }));
}

void expectFailedRun(KeypadDownloadFixture &t, const FailureCase &c, std::size_t from,
                     const QString &question)
{
    EXPECT_EQ(t.prompts.messages(), QStringList{question} + c.messages);
    if (t.program.profile().DataPort > 4) {
        EXPECT_EQ(t.channelsEntered(), c.channels);
    }
    EXPECT_EQ(portWrites(t.log), c.writes);
    EXPECT_EQ(trace(t.prompts, from), u'?' + QString(c.events, u'e') + QString(c.messages.size(), u'!'));
    EXPECT_EQ(t.program.window.selectedBankTab, c.tab);
    EXPECT_EQ(t.position(), c.position);
    EXPECT_FALSE(t.program.window.commandsLocked);
}

} // namespace

// Bank 2 of 50 channels in 3 banks: positions 17-32, channels 18-33 of 11 keys
// (MAN, two digits, PGM, 1 6 2 . 5 5, E), 8 parallel writes or 7 serial bytes a key.
TEST(BankDownload, SelectedBankStopsAtTheFirstFailure)
{
    const int keysBefore = 2 * 11 + 3; // channels 18 and 19, then MAN 2 0 of channel 20
    const FailureCase cases[] = {
        {"ParallelPortRefusesAWrite",
         [&](KeypadDownloadFixture &t) { t.parallel.failWriteNumber = keysBefore * 8; },
         50,
         {},
         {"18+", "19+"},
         keysBefore * 8,
         2},
        {"ParallelPortCannotBeUsed",
         [](KeypadDownloadFixture &t) { t.parallel.failWrites = true; },
         50,
         {},
         {},
         0,
         0},
        {"SerialPortNotOpen",
         [](KeypadDownloadFixture &t) { t.program.profile().DataPort = 1; },
         50,
         {notOpen},
         {},
         0,
         0},
        {"SerialWriteFails",
         [&](KeypadDownloadFixture &t) {
             serialPort(t);
             t.serial.failOutputNumber = keysBefore * 7;
         },
         50,
         {writeFailed},
         {},
         keysBefore * 7,
         keysBefore * 7 + 2}, // the serial path lets events run after every byte
        // Positions 17-24 are stored, then the map ends.
        {"MapShorterThanTheBank", {}, 25, {noRecord}, completed(17, 8), 8 * 11 * 8, 8},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeypadDownloadFixture t(numericChannels(c.mapSize), 50, 3);
        t.program.window.selectBankTab(1);
        if (c.setup)
            c.setup(t);
        const std::size_t from = t.prompts.calls().size();
        t.prompts.answer(UserPrompts::Answer::Yes);
        commandOf<BankDownload>(t.program).SelectedBankToScanner();
        expectFailedRun(t, c, from, bankQuestion);
    }
}

// A failure in bank 2 ends "All Banks" there: bank 3 is never begun.
TEST(BankDownload, AllBanksStopAtTheFirstFailure)
{
    const int tabEvents = tabSelectionEvents();
    const int bank1Keys = 9 * 10 + 7 * 11;     // channels 1-9 and 10-16
    const int keysBefore = bank1Keys + 11 + 3; // channel 18, then MAN 1 9 of channel 19
    const int bank1Events = tabEvents + 1 + 16;
    const FailureCase cases[] = {
        {"ParallelPortRefusesAWrite",
         [&](KeypadDownloadFixture &t) { t.parallel.failWriteNumber = keysBefore * 8; },
         50,
         {},
         completed(0, 16) + QStringList{"18+"},
         keysBefore * 8,
         bank1Events + tabEvents + 1 + 1},
        {"SerialPortNotOpen",
         [](KeypadDownloadFixture &t) { t.program.profile().DataPort = 1; },
         50,
         {notOpen},
         {},
         0,
         tabEvents + 1,
         0,
         0},
        {"SerialWriteFails",
         [&](KeypadDownloadFixture &t) {
             serialPort(t);
             t.serial.failOutputNumber = keysBefore * 7;
         },
         50,
         {writeFailed},
         {},
         keysBefore * 7,
         keysBefore * 7 + bank1Events + tabEvents + 1 + 1},
        {"MapShorterThanBank2",
         {},
         25,
         {noRecord},
         completed(0, 16) + completed(17, 8),
         (bank1Keys + 8 * 11) * 8,
         bank1Events + tabEvents + 1 + 8},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeypadDownloadFixture t(numericChannels(c.mapSize), 50, 3);
        if (c.setup)
            c.setup(t);
        const std::size_t from = t.prompts.calls().size();
        t.prompts.answer(UserPrompts::Answer::Yes);
        commandOf<BankDownload>(t.program).AllBanksToScanner();
        // The serial port's keys take 16 ms (5 waits of 2 ms and 2 rests); the
        // 25-channel map holds 255 keys (channels 1-16 and 18-25).
        const QString duration = t.program.profile().DataPort <= 4 ? QStringLiteral("9 seconds")
                                 : c.mapSize == 25                 ? QStringLiteral("53 seconds")
                                                                   : QStringLiteral("1 minute 47 seconds");
        expectFailedRun(t, c, from, scannerQuestionTaking(duration));
    }
}

TEST(BankDownload, AllBanksStoresEveryBankAndKeepsTheLastSelected)
{
    const int tabEvents = tabSelectionEvents();
    KeypadDownloadFixture t(numericChannels(50), 50, 3);
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(20);
    const std::size_t from = t.prompts.calls().size();
    const std::size_t renders = t.lockSeen.size();
    t.prompts.answer(UserPrompts::Answer::Yes);
    auto download = commandOf<BankDownload>(t.program);
    std::size_t focusedAt = 0;
    download.focusChannelGrid = [&] { focusedAt = t.prompts.calls().size() - from; };

    download.AllBanksToScanner();

    EXPECT_EQ(t.channelsEntered(), completed(0, 16) + completed(17, 16) + completed(33, 16));
    EXPECT_EQ(focusedAt, 1u);
    const QString bank = QString(tabEvents + 1 + 16, u'e');
    EXPECT_EQ(trace(t.prompts, from), u'?' + bank + bank + bank + QStringLiteral("b!"));
    const UserPrompts::Message done = t.prompts.messageBoxes().back();
    EXPECT_EQ(done.text, "Download to all banks is complete.");
    EXPECT_EQ(done.title, "Dialoom");
    EXPECT_EQ(t.program.window.selectedBankTab, 2);
    EXPECT_EQ(t.position(), 33);
    // Locked from the start of the run until its end, tab changes included.
    const std::vector<bool> seen(t.lockSeen.begin() + renders, t.lockSeen.end());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(std::count(seen.begin(), seen.end() - 1, false), 0);
    EXPECT_FALSE(seen.back());
}

// Esc is looked at after every channel and before every bank; one beep per
// level that notices it.
TEST(BankDownload, AllBanksStoppedWithEsc)
{
    const int tabEvents = tabSelectionEvents();
    const int bankStart = tabEvents + 1; // the events of a tab change and the look before the bank
    const QString tab(tabEvents, u'e');
    const struct
    {
        const char *name;
        int escAt;
        QStringList channels;
        QString ending; // the prompts from the event that saw Esc on
        int tab, position;
    } cases[] = {
        // The look before bank 2 finds Esc: back to the map's first record and bank 1.
        {"BetweenBanks", bankStart + 16 + bankStart, completed(0, 16), u'e' + tab + u'b', 0, 0},
        // The walk stops after its second channel, the look before bank 3 stops the command.
        {"DuringBank2", bankStart + 16 + bankStart + 2, completed(0, 16) + completed(17, 2),
         QStringLiteral("eb") + tab + u'e' + tab + u'b', 0, 0},
        // No bank follows: the command ends as if complete.
        {"DuringTheLastBank", 2 * (bankStart + 16) + bankStart + 1,
         completed(0, 16) + completed(17, 16) + QStringList{"34+"}, "ebb!", 2, 33},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeypadDownloadFixture t(numericChannels(50), 50, 3);
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(20);
        t.prompts.answer(UserPrompts::Answer::Yes);
        t.escAtEvent(c.escAt);
        commandOf<BankDownload>(t.program).AllBanksToScanner();
        EXPECT_EQ(t.channelsEntered(), c.channels);
        EXPECT_TRUE(trace(t.prompts).endsWith(c.ending)) << trace(t.prompts).toStdString();
        EXPECT_EQ(t.prompts.count(Kind::Beep), int(c.ending.count(u'b')));
        EXPECT_EQ(t.program.window.selectedBankTab, c.tab);
        EXPECT_EQ(t.position(), c.position);
        EXPECT_FALSE(t.program.window.commandsLocked);
    }
}
