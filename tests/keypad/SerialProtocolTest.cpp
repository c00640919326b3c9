#include "base/RunError.h"
#include "db/RecordSet.h"
#include "keypad/PtyProgram.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelDownload.h"
#include "programming/ChannelMapFile.h"
#include "programming/DurationText.h"
#include "programming/SentRecord.h"
#include "store/StationStore.h"
#include "support/TestProgram.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

using Kind = ScriptedPrompts::Kind;

// The scanner's side of the line, written from the command format alone:
// lines end in CR LF, "$...*" then the checksum (sum of the codes from "$" to
// "*" modulo 256, upper-case hexadecimal, no leading zero).
struct Pro64Line
{
    QString text;     // without checksum and line end
    QString checksum; // as received
    double time = 0;  // when its bytes were seen
};

struct Pro64Traffic
{
    std::vector<Pro64Line> lines;
    QStringList faults;

    // "start", "end", or "channel,frequency" for a store command.
    QStringList commands() const
    {
        static const QRegularExpression store(QStringLiteral("^\\$902,(\\d{4,}),(\\d{4}\\.\\d{4})\\*$"));
        QStringList out;
        for (const Pro64Line &l : lines) {
            if (l.text == QLatin1String("$999*")) {
                out << QStringLiteral("start");
            } else if (l.text == QLatin1String("$904,0*")) {
                out << QStringLiteral("end");
            } else {
                const QRegularExpressionMatch m = store.match(l.text);
                out << (m.hasMatch() ? m.captured(1) + u',' + m.captured(2) : u'?' + l.text);
            }
        }
        return out;
    }
};

// Chunks of bytes with the time each was seen; a line split over two chunks
// was still on its way when the port went on.
Pro64Traffic decodePro64(const std::vector<std::pair<QByteArray, double>> &chunks)
{
    static const QRegularExpression framed(QStringLiteral("^(\\$[^*]*\\*)([0-9A-F]+)$"));
    Pro64Traffic out;
    for (const auto &[bytes, time] : chunks) {
        if (!bytes.endsWith("\r\n"))
            out.faults << QStringLiteral("a chunk ends inside a line: ") + QString::fromLatin1(bytes);
        for (const QByteArray &raw : bytes.split('\n')) {
            if (raw.isEmpty())
                continue;
            if (!raw.endsWith('\r')) {
                out.faults << QStringLiteral("no CR before LF: ") + QString::fromLatin1(raw);
                continue;
            }
            const QString line = QString::fromLatin1(raw.chopped(1));
            const QRegularExpressionMatch m = framed.match(line);
            if (!m.hasMatch()) {
                out.faults << QStringLiteral("not a command line: ") + line;
                continue;
            }
            int sum = 0;
            for (const QChar c : m.captured(1))
                sum += c.unicode();
            bool ok = false;
            const int sent = m.captured(2).toInt(&ok, 16);
            if (!ok || sent != sum % 256 || (m.captured(2).size() > 1 && m.captured(2).startsWith(u'0')))
                out.faults << QStringLiteral("checksum %1 of %2, want %3")
                                  .arg(m.captured(2), m.captured(1))
                                  .arg(sum % 256, 0, 16);
            out.lines.push_back({m.captured(1), m.captured(2), time});
        }
    }
    return out;
}

Pro64Traffic decodePro64(const PortLog &log)
{
    std::vector<std::pair<QByteArray, double>> chunks;
    for (const PortLog::Entry &e : log.entries)
        if (e.kind == PortLog::Kind::Serial)
            chunks.push_back({e.bytes, e.time});
    return decodePro64(chunks);
}

// Time of a line of `bytes` characters at 2400 baud, 8 data bits, no parity, 2 stop bits.
double lineTime2400(qsizetype bytes)
{
    return double(bytes) * (1 + 8 + 2) / 2.4;
}

// Every line whole when seen, and the next one not before the line time of the previous has passed.
void expectPaced(const Pro64Traffic &traffic)
{
    for (std::size_t i = 1; i < traffic.lines.size(); ++i) {
        const Pro64Line &previous = traffic.lines[i - 1];
        const qsizetype bytes = previous.text.size() + previous.checksum.size() + 2;
        EXPECT_GE(traffic.lines[i].time - previous.time, lineTime2400(bytes)) << previous.text.toStdString();
    }
}

// 25 channels in 2 banks (q = 12.5): bank 1 is positions 0-11 with Channel 1-12,
// bank 2 positions 12-23 with Channel 9998-10009; position 24 is in neither walk.
const QList<MapChannel> pro64Map = {
    {.frequency = "162.55"},
    {.frequency = "Skip"},
    {.frequency = "10000.5"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    {.frequency = "155.1"},
    // bank 2
    {.frequency = "162.55"},
    {.frequency = "162.5"},
    {.frequency = "1296.01"},
    {.frequency = "50"},
    {.frequency = "Skip"},
    {.frequency = "Empty"},
    {.frequency = "0.0125"},
    {.frequency = " 151.8200"},
    {.frequency = "-5"},
    {.frequency = "10000"},
    {.frequency = "462.56250"},
    {.frequency = "25.6875"},
    {.frequency = "162.4"},
};

void setUpPro64(Program &program, const QString &mapPath, const QList<MapChannel> &channels = pro64Map)
{
    program.profile().ActiveScanner = QStringLiteral("PRO64");
    program.profile().NumberOfChannels = 25;
    program.profile().NumberOfBanks = 2;
    program.profile().DelayFactor = 100;
    program.preferences().SerialDelay = 5;
    program.preferences().InstallPath = QFileInfo(mapPath).absolutePath() + u'/';
    writeChannelMap(mapPath, channels);
    execOnStore(mapPath,
                QStringLiteral("UPDATE DefaultTable SET Channel = Channel + 9985 WHERE Channel >= 13"));
    openChannelMap(program, mapPath);
}

QString invalid(const QString &channel)
{
    return QStringLiteral("Invalid Frequency Input !\n\rChannel  ") + channel + QStringLiteral(" not sent.");
}

// The PRO64 program on a real pseudo-terminal at its line settings.
struct Pro64Pty : PtyProgram
{
    Pro64Pty()
    {
        setUpPro64(program, dir.filePath(QStringLiteral("Scanner.map")));
        serial.setSettings(QStringLiteral("2400,N,8,2"));
        serial.open();
    }
    Pro64Traffic traffic()
    {
        clock.collect(50);
        return decodePro64(log);
    }
};

struct Pro64Recording : TestProgram
{
    Pro64Recording()
    {
        setUpPro64(program, path(QStringLiteral("Scanner.map")));
        serial.setSettings(QStringLiteral("2400,N,8,2"));
        serial.open();
    }
    int position() { return program.stores().channelMapSource.Recordset().AbsolutePosition(); }
    SentRecord record() { return {program.preferences().InstallPath, QStringLiteral("PRO64"), prompts}; }
    void retune(int position, const QString &frequency)
    {
        RecordSet &records = program.stores().channelMapSource.Recordset();
        records.setAbsolutePosition(position);
        records.Edit();
        records.setField(QStringLiteral("Frequency"), frequency);
        records.Update();
    }
    int outputs() const
    {
        return int(std::count_if(log.entries.begin(), log.entries.end(),
                                 [](const PortLog::Entry &e) { return e.kind == PortLog::Kind::Serial; }));
    }
};

} // namespace

TEST(Pro64OnPty, TheLineIs2400Baud8DataBitsNoParity2StopBits)
{
    Pro64Pty t;
    ASSERT_TRUE(t.pty.isValid());
    termios line{};
    ASSERT_EQ(::tcgetattr(t.pty.slaveFd(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), speed_t(B2400));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & PARENB, 0u);
    EXPECT_TRUE(line.c_cflag & CSTOPB);
}

// "Selected Channel to Scanner" sends the current record between start and end.
TEST(Pro64OnPty, SelectedChannel)
{
    const struct
    {
        int position;
        QByteArray wire; // exactly, when given
        QStringList commands;
        QStringList messages;
    } cases[] = {
        {0, "$999*F9\r\n$902,0001,0162.5500*C3\r\n$904,0*47\r\n", {"start", "0001,0162.5500", "end"}, {}},
        {1, {}, {"start", "0002,0000.0000", "end"}, {}}, // Skip goes out without a frequency
        {2, {}, {"start", "end"}, {invalid("3")}},       // 10,000 MHz and above cannot be written
        {16, {}, {"start", "10002,0000.0000", "end"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        Pro64Pty t;
        ASSERT_TRUE(t.pty.isValid());
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(c.position);
        commandOf<ChannelDownload>(t.program).SelectedChannelToScanner();
        const Pro64Traffic traffic = t.traffic();
        EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
        EXPECT_EQ(traffic.commands(), c.commands);
        if (!c.wire.isEmpty()) {
            QByteArray all;
            for (const PortLog::Entry &e : t.log.entries)
                if (e.kind == PortLog::Kind::Serial)
                    all += e.bytes;
            EXPECT_EQ(all, c.wire);
        }
        expectPaced(traffic);
        EXPECT_EQ(t.prompts.messages(), c.messages);
        EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), c.position);
    }
}

// A bank run counts every channel from the bank's first Channel value on,
// skipped and refused ones included.
TEST(Pro64OnPty, BankLinesMatchTheMap)
{
    Pro64Pty t;
    ASSERT_TRUE(t.pty.isValid());
    t.program.window.selectBankTab(1);
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).SelectedBankToScanner();

    const Pro64Traffic traffic = t.traffic();
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
    EXPECT_EQ(traffic.commands(),
              QStringList({"start", "9998,0162.5500", "9999,0162.5000", "10000,1296.0100", "10001,0050.0000",
                           "10003,0000.0000", "10004,0000.0125", "10005,0151.8200", "10008,0462.5625",
                           "10009,0025.6875", "end"}));
    // Two checksums below 16 go out as one digit.
    ASSERT_EQ(traffic.lines.size(), 11u);
    EXPECT_EQ(traffic.lines[8].checksum, "6");
    EXPECT_EQ(traffic.lines[9].checksum, "A");
    expectPaced(traffic);
    EXPECT_EQ(t.prompts.messages(),
              QStringList(
                  {"You are about to begin a download of this entire bank. Once you start, pressing ESC will "
                   "abort the operation. Do you want to continue?",
                   invalid("10006"), invalid("10007"), "Download Complete"}));
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1); // the command's, none from the walk
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 12);
}

TEST(Pro64OnPty, ClosedPortIsACommunicationError)
{
    Pro64Pty t;
    ASSERT_TRUE(t.pty.isValid());
    t.serial.close();
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(3);
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<ChannelDownload>(t.program).SelectedChannelToScanner();

    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    const UserPrompts::Message m = t.prompts.messageBoxes().front();
    EXPECT_EQ(m.text, "An error occurred while downloading. Do you want to know more about this error?");
    EXPECT_EQ(m.title, "Communication Error");
    EXPECT_EQ(m.buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(m.icon, UserPrompts::Icon::Critical);
    ASSERT_EQ(t.prompts.count(Kind::Explain), 1);
    EXPECT_TRUE(t.pty.read(50).isEmpty());
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 3);
}

// The mend for lost lines: a line has left the driver and had its line time
// before the pause after it begins.
TEST(SerialProtocol, EveryLineIsDrainedAndGivenItsLineTime)
{
    const struct
    {
        const char *settings;
        double bitsPerCharacter;
        double baud;
    } cases[] = {{"2400,N,8,2", 11, 2400}, {"9600,E,7,1", 10, 9600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        Pro64Recording t;
        t.serial.setSettings(QString::fromLatin1(c.settings));
        t.prompts.answer(UserPrompts::Answer::Yes);
        commandOf<BankDownload>(t.program).SelectedBankToScanner();

        int lines = 0;
        const std::vector<PortLog::Entry> &e = t.log.entries;
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (e[i].kind != PortLog::Kind::Serial)
                continue;
            ++lines;
            ASSERT_LT(i + 2, e.size());
            EXPECT_EQ(e[i + 1].kind, PortLog::Kind::SerialDrain);
            ASSERT_EQ(e[i + 2].kind, PortLog::Kind::Sleep);
            const double lineTime = double(e[i].bytes.size()) * c.bitsPerCharacter * 1000 / c.baud;
            EXPECT_GE(double(e[i + 2].ms), lineTime) << e[i].bytes.constData();
            EXPECT_LT(double(e[i + 2].ms), lineTime + 1) << e[i].bytes.constData();
        }
        EXPECT_EQ(lines, 12); // start, 10 of 12 channels (one skipped, one refused), end
    }
}

// A line's time runs on while the next channel is read and recorded (here 5
// virtual ms of events before each): each line begins exactly one line time
// after the one before, and the run ends once the last line is out.
TEST(SerialProtocol, TheNextChannelIsPreparedWithinALinesTime)
{
    Pro64Recording t;
    t.clock.waitsLater = true;
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.prompts.onEvents = [&] { t.log.time += 5; };
    commandOf<BankDownload>(t.program).SelectedBankToScanner();
    const double end = t.log.time;
    const Pro64Traffic traffic = decodePro64(t.log);
    ASSERT_EQ(traffic.lines.size(), 12u);
    for (std::size_t i = 1; i < traffic.lines.size(); ++i) {
        const Pro64Line &previous = traffic.lines[i - 1];
        const qsizetype bytes = previous.text.size() + previous.checksum.size() + 2;
        EXPECT_NEAR(traffic.lines[i].time - previous.time, lineTime2400(bytes), 1e-9) << i;
    }
    const Pro64Line &last = traffic.lines.back();
    EXPECT_GE(end - last.time, lineTime2400(last.text.size() + last.checksum.size() + 2) - 1e-9);
}

TEST(SerialProtocol, EscInABankRunEndsProgramming)
{
    Pro64Recording t;
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(5);
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.prompts.setFlagAtEvents(t.prompts.count(Kind::Events) + 4, &t.program.run().EscPressed);
    commandOf<BankDownload>(t.program).SelectedBankToScanner();

    // Channel 2 is "Skip" and 3 is refused: the fourth look finds Esc before channel 4.
    EXPECT_EQ(decodePro64(t.log).commands(), QStringList({"start", "0001,0162.5500", "end"}));
    EXPECT_EQ(t.prompts.messages().mid(1), QStringList({invalid("3"), "Download Complete"}));
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
    EXPECT_EQ(t.position(), 0);
}

// A failed write ends the run with the question and no end command after it,
// although the port would take one; the download is not reported complete.
TEST(SerialProtocol, FailedWriteMidRun)
{
    struct OnceFailingPort : RecordingSerialPort
    {
        using RecordingSerialPort::RecordingSerialPort;
        bool failNext = false;
        void output(const QByteArray &bytes) override
        {
            if (std::exchange(failNext, false))
                throw RunError(RunError::PathFileAccess, QStringLiteral("COM1 write failed"));
            RecordingSerialPort::output(bytes);
        }
    };
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    OnceFailingPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    setUpPro64(program, dir.filePath(QStringLiteral("Scanner.map")));
    serial.open();
    program.window.selectBankTab(1);
    prompts.answer(UserPrompts::Answer::Yes); // the download
    prompts.answer(UserPrompts::Answer::Yes); // more about the error
    const int eventsBefore = prompts.count(Kind::Events);
    prompts.setFlagAtEvents(eventsBefore + 2, &serial.failNext);
    commandOf<BankDownload>(program).SelectedBankToScanner();

    EXPECT_EQ(decodePro64(log).commands(), QStringList({"start", "9998,0162.5500"}));
    const QStringList messages = prompts.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "An error occurred while downloading. Do you want to know more about this error?");
    EXPECT_EQ(prompts.count(Kind::Beep), 0);
    EXPECT_EQ(prompts.count(Kind::Events) - eventsBefore, 2); // the run ended at the failed write
    ASSERT_EQ(prompts.count(Kind::Explain), 1);
    EXPECT_EQ(std::find_if(prompts.calls().begin(), prompts.calls().end(),
                           [](const ScriptedPrompts::Call &c) { return c.kind == Kind::Explain; })
                  ->number,
              RunError::PathFileAccess);
    EXPECT_EQ(program.stores().channelMapSource.Recordset().AbsolutePosition(), 12);
}

// The line fails once at bank 1's first channel and would work again: bank 2
// is not begun and the run is not reported complete.
TEST(SerialProtocol, AllBanksEndAtAFailedWrite)
{
    Pro64Recording t;
    t.serial.failOutputNumber = 1;
    t.prompts.answer(UserPrompts::Answer::Yes); // the download
    t.prompts.answer(UserPrompts::Answer::No);  // more about the error
    commandOf<BankDownload>(t.program).AllBanksToScanner();
    EXPECT_EQ(decodePro64(t.log).commands(), QStringList{"start"});
    EXPECT_EQ(t.prompts.messages().mid(1),
              QStringList{"An error occurred while downloading. Do you want to know more about this error?"});
    EXPECT_EQ(t.prompts.count(Kind::Beep), 0);
    EXPECT_EQ(t.program.window.selectedBankTab, 0);
    EXPECT_EQ(t.position(), 0);
}

TEST(SerialProtocol, BankOfSkipsSendsOnlyStartAndEnd)
{
    Pro64Recording t;
    setUpPro64(t.program, t.path(QStringLiteral("Skips.map")),
               QList<MapChannel>(25, MapChannel{.frequency = QStringLiteral("Skip")}));
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).SelectedBankToScanner();
    EXPECT_EQ(decodePro64(t.log).commands(), QStringList({"start", "end"}));
    EXPECT_EQ(t.prompts.count(Kind::Events), 12);
}

TEST(SerialProtocol, AllBanksFramesEveryBank)
{
    Pro64Recording t;
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).AllBanksToScanner();
    const QStringList commands = decodePro64(t.log).commands();
    EXPECT_EQ(commands.count(QStringLiteral("start")), 2);
    EXPECT_EQ(commands.count(QStringLiteral("end")), 2);
    EXPECT_EQ(commands.indexOf(QStringLiteral("end")) + 1, commands.lastIndexOf(QStringLiteral("start")));
    EXPECT_EQ(commands.size(), 2 + 2 + 10 + 9); // skipped and refused channels send nothing
    EXPECT_EQ(t.prompts.messages().last(), "Download to all banks is complete.");
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
    EXPECT_EQ(t.program.window.selectedBankTab, 1);
    EXPECT_EQ(t.position(), 12);
}

// The PRO64's record holds what its lines carry: the channel number and the
// frequency as stored. Changed channels go out as their lines alone between
// start and end, in the announced time; a failed line leaves exactly the
// channels whose lines went out.
TEST(SerialProtocol, ChangedChannelsSendOnlyTheirLines)
{
    Pro64Recording t;
    const double announced = commandOf<BankDownload>(t.program).duration(std::nullopt);
    const double start = t.log.time;
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).AllBanksToScanner();
    EXPECT_EQ(announced, t.log.time - start);
    EXPECT_EQ(t.prompts.messages().front().section(u'?', 1),
              QStringLiteral(" Sending them takes about %1.").arg(durationText(announced)));
    {
        const QHash<int, SentChannel> held = t.record().channels();
        EXPECT_EQ(held.size(), 24); // position 24 is in neither bank
        EXPECT_EQ(held.value(0), SentChannel::serial(1, "162.55"));
        EXPECT_EQ(held.value(1), SentChannel::serial(2, "Skip"));
        EXPECT_EQ(held.value(19), SentChannel::serial(10005, " 151.8200"));
    }

    t.retune(3, "156.2");
    t.retune(15, "450.1");
    t.prompts.clear();
    int outputs = t.outputs();
    t.log.clear();
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<ChangedChannelsDownload>(t.program).ChangedChannelsToScanner();
    EXPECT_EQ(decodePro64(t.log).commands(),
              QStringList({"start", "0004,0156.2000", "10001,0450.1000", "end"}));
    EXPECT_EQ(
        t.prompts.messages(),
        QStringList({QStringLiteral("2 of 24 channels have changed since they were last sent. Sending them "
                                    "takes about %1. Continue?")
                         .arg(durationText(t.log.time)),
                     "Download Complete"}));
    EXPECT_EQ(t.record().channel(15), SentChannel::serial(10001, "450.1"));

    // The second of three changed lines fails.
    const QHash<int, SentChannel> before = t.record().channels();
    for (const int p : {5, 6, 7})
        t.retune(p, "157.3");
    outputs += t.outputs();
    t.serial.failOutputNumber = outputs + 2;
    t.prompts.clear();
    t.log.clear();
    t.prompts.answer(UserPrompts::Answer::Yes); // the download
    t.prompts.answer(UserPrompts::Answer::No);  // more about the error
    commandOf<ChangedChannelsDownload>(t.program).ChangedChannelsToScanner();
    EXPECT_EQ(decodePro64(t.log).commands(), QStringList({"start", "0006,0157.3000"}));
    EXPECT_EQ(t.prompts.messages().last(),
              "An error occurred while downloading. Do you want to know more about this error?");
    QHash<int, SentChannel> expected = before;
    expected[5] = SentChannel::serial(6, "157.3");
    expected.remove(6);
    EXPECT_EQ(t.record().channels(), expected);
}

// On a real pseudo-terminal the changed channel's line is whole and paced.
TEST(Pro64OnPty, ChangedChannelLine)
{
    Pro64Pty t;
    ASSERT_TRUE(t.pty.isValid());
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<BankDownload>(t.program).AllBanksToScanner();
    t.traffic();
    RecordSet &records = t.program.stores().channelMapSource.Recordset();
    records.setAbsolutePosition(20);
    records.Edit();
    records.setField(QStringLiteral("Frequency"), QStringLiteral("851.0125"));
    records.Update();
    t.log.clear();
    t.prompts.answer(UserPrompts::Answer::Yes);
    commandOf<ChangedChannelsDownload>(t.program).ChangedChannelsToScanner();
    const Pro64Traffic traffic = t.traffic();
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
    EXPECT_EQ(traffic.commands(), QStringList({"start", "10006,0851.0125", "end"}));
    expectPaced(traffic);
}
