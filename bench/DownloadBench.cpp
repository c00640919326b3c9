// Downloads over a real pseudo-terminal with the real clock.
//
// PRO2032: all banks of a 200-channel map through the serial keypad interface
// with DelayFactor 1; ratio = elapsed / the waits the key protocol requires
// (target <= 1.01).
// PRO64: all banks of a 200-channel map as command lines at 2400 baud 8N2;
// ratio = elapsed / the line time of the bytes sent (at least 1: no line may
// be cut short). min_gap_ratio and median_gap_ratio: the time between two
// lines arriving on the master side over the line time of the first of them;
// the reader thread's wake-up lateness blurs single gaps by a few ms.
//
//   dialoom_bench --benchmark_filter=Download

#include "app/Program.h"
#include "app/UserPrompts.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/SystemClock.h"
#include "profile/ProfileFile.h"
#include "programming/BankDownload.h"
#include "store/DataSource.h"
#include "store/RecordSet.h"
#include "store/StoreFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Answers Yes to the download questions; counts the other messages.
class YesPrompts : public UserPrompts
{
public:
    Answer messageBox(const Message &m) override
    {
        if (m.buttons == Buttons::Ok)
            ++messages;
        return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFile(const QString &, const QString &) override { return {}; }
    QString chooseTable(const QStringList &) override { return {}; }
    void explainError(int) override {}
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
    int messages = 0;
};

// The real clock, adding up the waits asked of it.
class CountingClock : public Clock
{
public:
    void sleep(std::int64_t ms) override
    {
        requested += double(ms);
        m_real.sleep(ms);
    }
    double now() const override { return m_real.now(); }
    double requested = 0;

private:
    SystemClock m_real;
};

// Reads the master side as bytes arrive, noting when each line end came in.
class LineReader
{
public:
    explicit LineReader(int master) : m_master(master), m_thread([this] { run(); }) {}
    ~LineReader()
    {
        m_stop = true;
        m_thread.join();
    }
    std::int64_t bytes() const { return m_bytes; }
    std::vector<std::pair<double, int>> lineEnds() // time, bytes of the line
    {
        std::lock_guard lock(m_mutex);
        return m_lineEnds;
    }

private:
    void run()
    {
        char buffer[256];
        int lineBytes = 0;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            const double t = nowMs();
            std::lock_guard lock(m_mutex);
            for (ssize_t i = 0; i < n; ++i) {
                ++lineBytes;
                if (buffer[i] == '\n') {
                    m_lineEnds.push_back({t, lineBytes});
                    lineBytes = 0;
                }
            }
            if (n > 0)
                m_bytes += n;
        }
    }
    int m_master;
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_bytes{0};
    std::mutex m_mutex;
    std::vector<std::pair<double, int>> m_lineEnds;
    std::thread m_thread;
};

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// A program on the delivered profile of `model`, its serial port on a pty, and
// a 200-channel map.
struct DownloadRig
{
    QTemporaryDir dir;
    int master = -1;
    int slave = -1;
    YesPrompts prompts;
    PortLog log;
    CountingClock clock;
    RecordingParallelPort parallel{log};
    std::unique_ptr<DeviceSerialPort> serial;
    std::unique_ptr<Program> program;
    std::unique_ptr<LineReader> reader;

    DownloadRig(const QString &model, const QString &lineSettings)
    {
        char name[256] = {};
        ::openpty(&master, &slave, name, nullptr, nullptr);
        const QString config = dir.filePath(QStringLiteral("config"));
        SettingsStore settings(config);
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                             QString::fromLocal8Bit(name));
        serial = std::make_unique<DeviceSerialPort>(settings);
        program = std::make_unique<Program>(prompts, *serial, parallel, clock, config);
        Program &p = *program;
        p.InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        p.ActiveScanner = model;
        ProfileFile profile(p);
        profile.ReadKeyboardMap();
        profile.ReadModeRanges();
        p.DataPort = 1;
        p.DelayFactor = 1;
        p.NumberOfChannels = 200;
        p.NumberOfBanks = 10;

        const QString map = dir.filePath(QStringLiteral("Bench.map"));
        copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), map);
        fillMap(map);
        p.channelMapSource.setDatabaseName(map);
        p.channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        p.channelMapSource.Refresh();

        serial->setSettings(lineSettings);
        serial->open();
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        reader = std::make_unique<LineReader>(master);
    }
    ~DownloadRig()
    {
        reader.reset();
        program.reset();
        serial.reset();
        ::close(slave);
        ::close(master);
    }

    // 200 channels: mixed bands, lockout, delay and modes, a few skipped and empty.
    static void fillMap(const QString &path)
    {
        DataSource source;
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
        RecordSet &rs = source.Recordset();
        source.BeginTrans();
        for (int i = 0; i < 200; ++i) {
            if (i == 0) {
                rs.MoveFirst();
                rs.Edit();
            } else {
                rs.AddNew();
            }
            const double mhz = (i % 2 ? 151.0 : 453.0) + 0.0125 * i;
            rs.setField(QStringLiteral("Frequency"), i % 37 == 5   ? QStringLiteral("Skip")
                                                     : i % 41 == 7 ? QStringLiteral("Empty")
                                                                   : QString::number(mhz, 'f', 4));
            rs.setField(QStringLiteral("Lockout"), i % 3 == 0);
            rs.setField(QStringLiteral("Delay"), i % 2 == 0);
            rs.setField(QStringLiteral("Mode"), i % 4);
            rs.Update();
        }
        source.CommitTrans();
        source.Close();
    }
};

void BM_DownloadPro2032AllBanks(benchmark::State &state)
{
    DownloadRig rig(QStringLiteral("PRO2032"), QStringLiteral("9600,N,8,1"));
    const double load = loadAverage();
    double elapsed = 0;
    for (auto _ : state) {
        const double start = nowMs();
        BankDownload(*rig.program).AllBanksToScanner();
        elapsed += nowMs() - start;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = rig.clock.requested;
    state.counters["ratio"] = elapsed / rig.clock.requested;
    state.counters["bytes"] = double(rig.reader->bytes());
    state.counters["messages"] = rig.prompts.messages;
    state.counters["load1"] = load;
}

void BM_DownloadPro64AllBanks(benchmark::State &state)
{
    DownloadRig rig(QStringLiteral("PRO64"), QStringLiteral("2400,N,8,2"));
    const double load = loadAverage();
    double elapsed = 0;
    for (auto _ : state) {
        const double start = nowMs();
        BankDownload(*rig.program).AllBanksToScanner();
        elapsed += nowMs() - start;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double bitsPerByte = 1 + 8 + 2;
    const double lineTime = double(rig.reader->bytes()) * bitsPerByte * 1000 / 2400;
    std::vector<double> gapRatios;
    const auto ends = rig.reader->lineEnds();
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const double previousLine = ends[i - 1].second * bitsPerByte * 1000 / 2400;
        gapRatios.push_back((ends[i].first - ends[i - 1].first) / previousLine);
    }
    std::sort(gapRatios.begin(), gapRatios.end());
    state.counters["elapsed_ms"] = elapsed;
    state.counters["line_time_ms"] = lineTime;
    state.counters["ratio"] = elapsed / lineTime;
    state.counters["lines"] = double(ends.size());
    state.counters["bytes"] = double(rig.reader->bytes());
    if (!gapRatios.empty()) {
        state.counters["min_gap_ratio"] = gapRatios.front();
        state.counters["median_gap_ratio"] = gapRatios[gapRatios.size() / 2];
    }
    state.counters["messages"] = rig.prompts.messages;
    state.counters["load1"] = load;
}

} // namespace

BENCHMARK(BM_DownloadPro2032AllBanks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DownloadPro64AllBanks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
