// Keypad timing on a real pseudo-terminal with the real clock: a download may
// not take longer than the waits the protocol itself requires, by more than a
// hair. Each figure is elapsed / required (target <= 1.01); the hold time of
// every key is measured on the master side by a reader thread.
//
//   dialoom_bench --benchmark_filter=Keypad

#include "app/Program.h"
#include "app/UserPrompts.h"
#include "keypad/ChannelRecord.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/SequencePlayer.h"
#include "keypad/SystemClock.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int delayFactor = 5;

class QuietPrompts : public UserPrompts
{
public:
    Answer messageBox(const Message &) override
    {
        ++messages;
        return Answer::Ok;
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

// Timestamps every byte arriving on the master side of a pseudo-terminal.
class MasterReader
{
public:
    explicit MasterReader(int master) : m_master(master), m_thread([this] { run(); }) {}
    ~MasterReader()
    {
        m_stop = true;
        m_thread.join();
    }
    struct Byte
    {
        std::uint8_t value;
        double ms;
    };
    std::vector<Byte> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_bytes, {});
    }

private:
    void run()
    {
        char buffer[64];
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            const double t = std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
            std::lock_guard lock(m_mutex);
            for (ssize_t i = 0; i < n; ++i)
                m_bytes.push_back({std::uint8_t(buffer[i]), t});
        }
    }
    int m_master;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Byte> m_bytes;
    std::thread m_thread;
};

struct KeypadRig
{
    QTemporaryDir dir;
    int master = -1;
    int slave = -1;
    QuietPrompts prompts;
    PortLog log;
    CountingClock clock;
    RecordingParallelPort parallel{log};
    std::unique_ptr<DeviceSerialPort> serial;
    std::unique_ptr<Program> program;
    std::unique_ptr<MasterReader> reader;

    KeypadRig()
    {
        char name[256] = {};
        ::openpty(&master, &slave, name, nullptr, nullptr);
        const QString config = dir.filePath(QStringLiteral("config"));
        SettingsStore settings(config);
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                             QString::fromLocal8Bit(name));
        serial = std::make_unique<DeviceSerialPort>(settings);
        program = std::make_unique<Program>(prompts, *serial, parallel, clock, config);
        program->DataPort = 1;
        program->DelayFactor = delayFactor;
        const QStringList keys = {"1", "2", "3", "SCAN", "MAN", "/",   "/",  "/",    "4",    "5",   "6",
                                  "L/O", "DELAY", "/",  "/", "/",  "7",  "8",   "9",    "PGM", "E",  "/",
                                  "/",  "/",   ".",  "0", "CLR", "PRI", "MODE"};
        for (int i = 0; i < keys.size(); ++i)
            program->KeyName[i] = keys[i];
        const QStringList sequence = {"MAN", "Enter Channel", "PGM", "Enter Frequency", "E", "MODE", "L/O",
                                      "DELAY", ";"};
        for (int i = 0; i < sequence.size(); ++i)
            program->ChannelSequence[i] = sequence[i];
        program->ModeKey = QStringLiteral("MODE");
        program->LockoutKey = QStringLiteral("L/O");
        program->DelayKey = QStringLiteral("DELAY");
        program->ModeRanges[0] = {25.0, 512.0, 2};
        serial->open();
        serial->setSettings(QStringLiteral("9600,N,8,1"));
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        reader = std::make_unique<MasterReader>(master);
    }
    ~KeypadRig()
    {
        reader.reset();
        program.reset();
        serial.reset();
        ::close(slave);
        ::close(master);
    }
};

// Worst deviation of the measured hold (key-down byte to key-up byte) from
// the stated DelayFactor + 4 ms, and of every byte gap from its stated wait.
void measureOnTheLine(benchmark::State &state, const std::vector<MasterReader::Byte> &bytes)
{
    const double stated[7] = {2, 2, 2, double(delayFactor), 2, 2, double(delayFactor)};
    double worstGap = 0;
    std::vector<double> holdDeviations;
    const std::size_t keys = bytes.size() / 7;
    for (std::size_t k = 0; k < keys; ++k) {
        const MasterReader::Byte *key = &bytes[k * 7];
        holdDeviations.push_back(std::abs((key[5].ms - key[2].ms) - (delayFactor + 4)));
        for (int i = 0; i < 6; ++i)
            worstGap = std::max(worstGap, std::abs((key[i + 1].ms - key[i].ms) - stated[i]));
    }
    state.counters["keys_on_line"] = double(keys);
    std::sort(holdDeviations.begin(), holdDeviations.end());
    if (!holdDeviations.empty()) {
        state.counters["worst_hold_dev_ms"] = holdDeviations.back();
        state.counters["p99_hold_dev_ms"] = holdDeviations[holdDeviations.size() * 99 / 100];
        state.counters["median_hold_dev_ms"] = holdDeviations[holdDeviations.size() / 2];
    }
    state.counters["worst_gap_dev_ms"] = worstGap;
}

void report(benchmark::State &state, KeypadRig &rig, double elapsed, double required)
{
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = required;
    state.counters["ratio"] = elapsed / required;
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the reader catch the last bytes
    measureOnTheLine(state, rig.reader->take());
}

void BM_KeypadResetInterface(benchmark::State &state)
{
    KeypadRig rig;
    double elapsed = 0;
    for (auto _ : state) {
        const double start = rig.clock.now();
        ResetInterface(*rig.program);
        elapsed += rig.clock.now() - start;
    }
    report(state, rig, elapsed, rig.clock.requested);
}

void BM_KeypadChannelSequence20(benchmark::State &state)
{
    KeypadRig rig;
    std::vector<ChannelRecord> channels(20);
    for (int i = 0; i < 20; ++i) {
        channels[i].frequency = QString::number(151.0 + 0.0125 * i, 'f', 4);
        channels[i].lockout = i % 3 == 0;
        channels[i].delay = i % 2 == 0;
        channels[i].mode = i % 4;
        channels[i].position = 20 + i;
    }
    double elapsed = 0;
    for (auto _ : state) {
        const double start = rig.clock.now();
        for (const ChannelRecord &channel : channels)
            PlayBankChannel(*rig.program, channel);
        elapsed += rig.clock.now() - start;
    }
    report(state, rig, elapsed, rig.clock.requested);
}

} // namespace

BENCHMARK(BM_KeypadResetInterface)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KeypadChannelSequence20)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
