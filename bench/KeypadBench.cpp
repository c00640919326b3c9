// Keypad timing on a real pseudo-terminal with the real clock: a download may
// not take longer than the waits the protocol itself requires, by more than a
// hair. Each figure is elapsed / required; the holds and gaps of every key
// are timed where the bytes are handed to the driver (LineWitness), and a
// reader thread on the master side checks that they all arrived.
//
//   dialoom_bench --benchmark_filter=Keypad

#include "PtyBench.h"
#include "PtyReader.h"
#include "keypad/KeyMatrixDriver.h"
#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int delayFactor = 5;

// Timestamps every byte arriving on the master side of a pseudo-terminal.
class MasterReader
{
public:
    explicit MasterReader(int master)
        : m_reader(master, 64, [this](const char *data, ssize_t n, double ms) { store(data, n, ms); })
    {}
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
    void store(const char *data, ssize_t n, double ms)
    {
        std::lock_guard lock(m_mutex);
        for (ssize_t i = 0; i < n; ++i)
            m_bytes.push_back({std::uint8_t(data[i]), ms});
    }
    std::mutex m_mutex;
    std::vector<Byte> m_bytes;
    PtyReader m_reader; // last: stops reading before the rest goes
};

struct KeypadRig : PtyBench
{
    std::unique_ptr<MasterReader> reader;

    KeypadRig() : PtyBench(BenchPrompts::Questions::AnswerOk)
    {
        program->profile().DataPort = 1;
        program->profile().DelayFactor = delayFactor;
        const QStringList keys = {"1", "2",   "3",     "SCAN", "MAN", "/", "/",   "/",   "4",   "5",
                                  "6", "L/O", "DELAY", "/",    "/",   "/", "7",   "8",   "9",   "PGM",
                                  "E", "/",   "/",     "/",    ".",   "0", "CLR", "PRI", "MODE"};
        for (int i = 0; i < keys.size(); ++i)
            program->profile().KeyName[i] = keys[i];
        const QStringList sequence = {"MAN", "Enter Channel", "PGM", "Enter Frequency", "E", "MODE",
                                      "L/O", "DELAY",         ";"};
        for (int i = 0; i < sequence.size(); ++i)
            program->profile().ChannelSequence[i] = sequence[i];
        program->profile().ModeKey = QStringLiteral("MODE");
        program->profile().LockoutKey = QStringLiteral("L/O");
        program->profile().DelayKey = QStringLiteral("DELAY");
        program->profile().ModeRanges[0] = {25.0, 512.0, 2};
        serial->open();
        serial->setSettings(QStringLiteral("9600,N,8,1"));
        reader = std::make_unique<MasterReader>(master);
    }
};

void report(benchmark::State &state, KeypadRig &rig, double elapsed, double required)
{
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = required;
    state.counters["ratio"] = elapsed / required;
    rig.clock.count(state);
    rig.witness->count(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the reader catch the last bytes
    // Every byte reached the other end, in order; how late the pseudo-terminal
    // delivered it is its own affair, shown apart.
    const std::vector<MasterReader::Byte> arrived = rig.reader->take();
    const std::vector<LineWitness::Byte> &sent = rig.witness->bytes();
    bool same = arrived.size() == sent.size();
    double latest = 0;
    for (std::size_t i = 0; same && i < sent.size(); ++i) {
        same = arrived[i].value == sent[i].value;
        latest = std::max(latest, arrived[i].ms - sent[i].at);
    }
    if (!same)
        state.SkipWithError("the bytes that arrived are not the bytes written");
    state.counters["keys_on_line"] = double(arrived.size() / 7);
    state.counters["pty_latest_delivery_ms"] = latest;
}

void BM_KeypadResetInterface(benchmark::State &state)
{
    KeypadRig rig;
    const KeyMatrixDriver keys(rig.program->profile(), rig.program->devices(), rig.program->run());
    double elapsed = 0;
    for (auto _ : state) {
        const double start = rig.clock.now();
        keys.ResetInterface();
        rig.clock.settle();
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
    Program &p = *rig.program;
    SequencePlayer player(p.profile(), p.devices(), p.run(), p.stores(), p.window);
    double elapsed = 0;
    for (auto _ : state) {
        const double start = rig.clock.now();
        for (const ChannelRecord &channel : channels)
            player.playBankChannel(channel);
        rig.clock.settle();
        elapsed += rig.clock.now() - start;
    }
    report(state, rig, elapsed, rig.clock.requested);
}

} // namespace

BENCHMARK(BM_KeypadResetInterface)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KeypadChannelSequence20)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
