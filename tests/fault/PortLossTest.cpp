#include "fault/SerialAdapter.h"
#include "keypad/VirtualClock.h"
#include "programming/BankDownload.h"
#include "programming/ChannelMapFile.h"
#include "programming/KeypadDownloadFixture.h"
#include "programming/SentRecord.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace {

using Answer = UserPrompts::Answer;

// What a download of all banks told the user after the question that starts it.
QStringList toldAfterStart(const ScriptedPrompts &prompts)
{
    const QStringList shown = prompts.messages();
    EXPECT_TRUE(!shown.isEmpty() &&
                shown[0].startsWith("You are about to begin a download of the entire scanner."));
    return shown.mid(1);
}

std::size_t parallelWrites(const PortLog &log)
{
    return std::size_t(std::count_if(log.entries.begin(), log.entries.end(), [](const PortLog::Entry &e) {
        return e.kind == PortLog::Kind::Parallel;
    }));
}

} // namespace

// The adapter goes away in the middle of the second channel of bank 1: the
// user is told once which port failed and why, nothing more is tried, the
// record of the scanner holds channel 1 alone, and once the adapter is back
// the same download runs whole without a restart.
TEST(PortLoss, SerialAdapterUnpluggedMidDownload)
{
    SerialFixture reference;
    ASSERT_TRUE(reference.adapter.pluggedIn());
    reference.prompts.answer(Answer::Yes);
    reference.download.AllBanksToScanner();
    ASSERT_EQ(toldAfterStart(reference.prompts), QStringList{"Download to all banks is complete."});
    const QByteArray whole = reference.adapter.drain();
    ASSERT_FALSE(whole.isEmpty());

    SerialFixture t;
    // One pending-events call follows each byte. The adapter goes away two
    // key presses (seven bytes each) after channel 1 was recorded as sent.
    int firstChannelDone = 0;
    bool unplugged = false;
    t.prompts.onEvents = [&] {
        if (firstChannelDone == 0 && t.sentPositions() == QList<int>{0})
            firstChannelDone = t.prompts.eventCount();
        if (!unplugged && firstChannelDone > 0 && t.prompts.eventCount() == firstChannelDone + 15) {
            t.adapter.unplug();
            unplugged = true;
        }
    };
    t.prompts.answer(Answer::Yes);
    t.download.AllBanksToScanner();
    ASSERT_TRUE(unplugged);

    const QStringList shown = toldAfterStart(t.prompts);
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith("COM1 (" + t.dir.filePath("ttyUSB0") + ")")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QString::fromLocal8Bit(std::strerror(EIO)))) << shown[0].toStdString();
    const QByteArray before = t.adapter.drain();
    EXPECT_TRUE(whole.startsWith(before));
    EXPECT_LT(before.size(), whole.size());
    EXPECT_EQ(t.sentPositions(), QList<int>{0});
    EXPECT_FALSE(t.program.run().endRequested());
    EXPECT_FALSE(t.program.window.commandsLocked);

    t.adapter.plugIn();
    t.prompts.clear();
    t.prompts.onEvents = nullptr;
    t.prompts.answer(Answer::Yes);
    t.download.AllBanksToScanner();
    EXPECT_EQ(toldAfterStart(t.prompts), QStringList{"Download to all banks is complete."});
    EXPECT_EQ(t.adapter.drain(), whole);
    EXPECT_EQ(t.sentPositions(), (QList<int>{0, 1, 2, 3, 4, 5}));
}

// Still unplugged at the next download: one message that names the port and
// says it cannot be opened, and not one per channel.
TEST(PortLoss, SerialAdapterStillAwayIsToldOncePerDownload)
{
    SerialFixture t;
    t.adapter.unplug();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        t.prompts.clear();
        t.prompts.answer(Answer::Yes);
        t.download.AllBanksToScanner();
        const QStringList shown = toldAfterStart(t.prompts);
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith("COM1 (" + t.dir.filePath("ttyUSB0") + ")"))
            << shown[0].toStdString();
        EXPECT_TRUE(t.sentPositions().isEmpty());
    }
}

// The parallel port refuses one write in the middle of bank 1 (the port tells
// the user itself): the download stops there without a word of its own, and
// the next one runs whole.
TEST(PortLoss, ParallelPortRefusingAWriteMidBank)
{
    KeypadDownloadFixture t({{"162.4000"}, {"162.4250"}, {"162.4500"}, {"162.4750"}}, 4, 2);
    auto download = commandOf<BankDownload>(t.program);
    t.prompts.answer(Answer::Yes);
    download.AllBanksToScanner();
    const std::size_t wholeWrites = parallelWrites(t.log);
    const QStringList wholeKeys = t.pressed();
    t.log.clear();

    t.parallel.failWriteNumber = int(wholeWrites) + int(wholeWrites) / 3;
    t.prompts.clear();
    t.prompts.answer(Answer::Yes);
    download.AllBanksToScanner();
    EXPECT_TRUE(toldAfterStart(t.prompts).isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(parallelWrites(t.log), wholeWrites / 3);
    SentRecord sent(t.program.preferences().InstallPath, t.program.profile().ActiveScanner, t.prompts);
    EXPECT_LT(sent.channels().size(), 4);

    t.log.clear();
    t.prompts.clear();
    t.prompts.answer(Answer::Yes);
    download.AllBanksToScanner();
    EXPECT_EQ(toldAfterStart(t.prompts), QStringList{"Download to all banks is complete."});
    EXPECT_EQ(t.pressed(), wholeKeys);
}
