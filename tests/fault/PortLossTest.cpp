#include "keypad/DeviceSerialPort.h"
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

// A USB serial adapter as the system shows it: a stable name (a link, as udev
// makes one) to whichever terminal the adapter currently is. Unplugging it
// closes the terminal's far end; plugging it back makes a new terminal behind
// the same name.
class SerialAdapter
{
public:
    explicit SerialAdapter(QString link) : m_link(std::move(link)) { plugIn(); }
    ~SerialAdapter() { unplug(); }
    SerialAdapter(const SerialAdapter &) = delete;
    SerialAdapter &operator=(const SerialAdapter &) = delete;

    void plugIn()
    {
        int slave = -1;
        char name[128] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave); // the program opens it by name
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        QFile::remove(m_link);
        QFile::link(QString::fromLocal8Bit(name), m_link);
    }
    void unplug()
    {
        received += take();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    bool pluggedIn() const { return m_master >= 0; }
    // Everything that reached the adapter so far.
    QByteArray drain()
    {
        received += take();
        return std::exchange(received, QByteArray());
    }

private:
    QByteArray take()
    {
        QByteArray out;
        char buffer[4096];
        ssize_t n = 0;
        while (m_master >= 0 && ((n = ::read(m_master, buffer, sizeof buffer)) > 0 || errno == EINTR))
            if (n > 0)
                out.append(buffer, n);
        return out;
    }

    QString m_link;
    int m_master = -1;
    QByteArray received;
};

// A PRO-2032 like scanner on COM1, which is the adapter; two banks of three
// channels in a real map.
struct SerialFixture
{
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    DeviceSerialPort serial{settings};
    SerialAdapter adapter{dir.filePath(QStringLiteral("ttyUSB0"))};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    BankDownload download = commandOf<BankDownload>(program);

    SerialFixture()
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                             dir.filePath(QStringLiteral("ttyUSB0")));
        KeypadDownloadFixture keypad({}, 6, 2); // borrows its scanner
        program.profile() = keypad.program.profile();
        program.profile().DataPort = 1;
        program.preferences().InstallPath = dir.filePath(QStringLiteral("install/"));
        const QString map = dir.filePath(QStringLiteral("Scanner.map"));
        writeChannelMap(map,
                        {{"162.4000"}, {"162.4250"}, {"162.4500"}, {"162.4750"}, {"162.5000"}, {"162.5250"}});
        openChannelMap(program, map);
        serial.open();
    }
    QList<int> sentPositions()
    {
        SentRecord sent(program.preferences().InstallPath, program.profile().ActiveScanner, prompts);
        QList<int> out = sent.channels().keys();
        std::sort(out.begin(), out.end());
        return out;
    }
};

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
