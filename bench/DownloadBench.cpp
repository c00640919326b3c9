// Downloads over a real pseudo-terminal with the real clock.
//
// PRO2032: all banks of a 200-channel map through the serial keypad interface
// with DelayFactor 1; ratio = elapsed / the waits the key protocol requires
// (target <= 1.003, with two busy processes too); longest_over_ms and
// shortest_over_ms: the worst single hold or gap against its required wait,
// timed where the bytes are handed to the driver (LineWitness). lost_ms: what
// the waits that started late added up to; steal_ms: the time the virtual
// machine's host took its processors away meanwhile (all of them together).
// PRO64: all banks of a 200-channel map as command lines at 2400 baud 8N2;
// ratio = elapsed / the line time of the bytes sent (at least 1: no line may
// be cut short). min_gap_ratio and median_gap_ratio: the time between two
// lines arriving on the master side over the line time of the first of them;
// the pseudo-terminal's delivery blurs single gaps by a few ms, so
// longest_over_ms and shortest_over_ms time them where they are written.
//
//   dialoom_bench --benchmark_filter=Download

#include "BenchMap.h"
#include "PtyBench.h"
#include "PtyReader.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "profile/ProfileFile.h"
#include "programming/BankDownload.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <pty.h>
#include <sched.h>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Notes when each line end came in on the master side.
class LineReader
{
public:
    explicit LineReader(int master)
        : m_reader(master, 256, [this](const char *data, ssize_t n, double ms) { store(data, n, ms); })
    {}
    std::int64_t bytes() const { return m_bytes; }
    std::vector<std::pair<double, int>> lineEnds() // time, bytes of the line
    {
        std::lock_guard lock(m_mutex);
        return m_lineEnds;
    }

private:
    void store(const char *data, ssize_t n, double ms)
    {
        std::lock_guard lock(m_mutex);
        for (ssize_t i = 0; i < n; ++i) {
            ++m_lineBytes;
            if (data[i] == '\n') {
                m_lineEnds.push_back({ms, m_lineBytes});
                m_lineBytes = 0;
            }
        }
        m_bytes += n;
    }
    std::atomic<std::int64_t> m_bytes{0};
    std::mutex m_mutex;
    std::vector<std::pair<double, int>> m_lineEnds;
    int m_lineBytes = 0;
    PtyReader m_reader; // last: stops reading before the rest goes
};

// Time the hypervisor ran something else while this machine's processors
// wanted to run, summed over them (the "steal" of /proc/stat), in ms.
double stealMs()
{
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readLine().simplified().split(' ');
    return fields.size() > 8 ? fields[8].toDouble() * 1000.0 / double(::sysconf(_SC_CLK_TCK)) : 0;
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// A program on the delivered profile of `model`, its serial port on a pty, and
// a 200-channel map.
struct DownloadRig : PtyBench
{
    std::unique_ptr<LineReader> reader;

    DownloadRig(const QString &model, const QString &lineSettings)
        : PtyBench(BenchPrompts::Questions::AnswerYes)
    {
        Program &p = *program;
        p.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        p.profile().ActiveScanner = model;
        ProfileFile profile(p.profile(), p.preferences(), p.prompts());
        profile.ReadKeyboardMap();
        profile.ReadModeRanges();
        p.profile().DataPort = 1;
        p.profile().DelayFactor = 1;
        p.profile().NumberOfChannels = 200;
        p.profile().NumberOfBanks = 10;
        // The downloads' record of what the scanner holds stays out of the delivered files.
        p.preferences().InstallPath = dir.path() + u'/';

        const QString map = dir.filePath(QStringLiteral("Bench.map"));
        copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), map);
        BenchMap::fill(map);
        p.stores().channelMapSource.setDatabaseName(map);
        p.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        p.stores().channelMapSource.Refresh();

        serial->setSettings(lineSettings);
        serial->open();
        reader = std::make_unique<LineReader>(master);
    }
};

// Downloads all banks once per iteration; the elapsed time, once the reader
// has caught the last bytes.
double timeDownloads(benchmark::State &state, DownloadRig &rig)
{
    const double stolen = stealMs();
    double elapsed = 0;
    for (auto _ : state) {
        const double start = PtyReader::nowMs();
        Program &p = *rig.program;
        BankDownload(p.profile(), p.devices(), p.run(), p.stores(), p.window, p.preferences())
            .AllBanksToScanner();
        rig.clock.settle(); // the rest after the last key
        elapsed += PtyReader::nowMs() - start;
    }
    state.counters["steal_ms"] = stealMs() - stolen;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return elapsed;
}

void BM_DownloadPro2032AllBanks(benchmark::State &state)
{
    DownloadRig rig(QStringLiteral("PRO2032"), QStringLiteral("9600,N,8,1"));
    const double load = loadAverage();
    const double elapsed = timeDownloads(state, rig);
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = rig.clock.requested;
    state.counters["ratio"] = elapsed / rig.clock.requested;
    rig.clock.count(state);
    rig.witness->count(state);
    state.counters["bytes"] = double(rig.reader->bytes());
    state.counters["messages"] = rig.prompts.messages;
    state.counters["load1"] = load;
}

void BM_DownloadPro64AllBanks(benchmark::State &state)
{
    DownloadRig rig(QStringLiteral("PRO64"), QStringLiteral("2400,N,8,2"));
    const double load = loadAverage();
    const double elapsed = timeDownloads(state, rig);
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
    rig.witness->count(state);
    state.counters["lines"] = double(ends.size());
    state.counters["bytes"] = double(rig.reader->bytes());
    if (!gapRatios.empty()) {
        state.counters["min_gap_ratio"] = gapRatios.front();
        state.counters["median_gap_ratio"] = gapRatios[gapRatios.size() / 2];
    }
    state.counters["messages"] = rig.prompts.messages;
    state.counters["load1"] = load;
}

// The floor of this machine: the PRO2032 download's waits (2944 keys of
// 2, 2, 2, 1, 2, 2, 1 ms with DelayFactor 1) kept by a bare loop with nothing
// around it: one byte to a pseudo-terminal, then a sleep to 0.4 ms before the
// deadline and a watch of the clock, at real-time priority, each wait measured
// from the one before as the program measures them. What this loses is what
// the processor (and the host of a virtual machine) takes away.
void BM_DownloadPro2032Floor(benchmark::State &state)
{
    int master = -1, slave = -1;
    ::openpty(&master, &slave, nullptr, nullptr, nullptr);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::atomic<std::int64_t> arrived{0};
    auto reader =
        std::make_unique<PtyReader>(master, 256, [&](const char *, ssize_t n, double) { arrived += n; });
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    sched_param realTime{};
    realTime.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
    const int policy = ::sched_getscheduler(0);
    sched_param former{};
    ::sched_getparam(0, &former);
    ::sched_setscheduler(0, SCHED_FIFO, &realTime);
    const double stolen = stealMs();
    const double waits[7] = {2, 2, 2, 1, 2, 2, 1};
    double required = 0, elapsed = 0, longest = 0;
    for (auto _ : state) {
        const double start = PtyReader::nowMs();
        double deadline = start;
        double previousByte = start;
        double previousWait = 0;
        for (int key = 0; key < 2944; ++key)
            for (const double wait : waits) {
                while (PtyReader::nowMs() < deadline - 0.4)
                    std::this_thread::sleep_for(
                        std::chrono::duration<double, std::milli>(deadline - 0.4 - PtyReader::nowMs()));
                while (PtyReader::nowMs() < deadline) {
                }
                const double begun = PtyReader::nowMs();
                const char byte = 1;
                (void)!::write(slave, &byte, 1);
                const double ended = PtyReader::nowMs();
                if (key > 0 || wait != waits[0])
                    longest = std::max(longest, begun - previousByte - previousWait);
                previousByte = begun;
                previousWait = wait;
                const double from = ended - begun > 0.1 ? ended : begun - deadline <= 0.02 ? deadline : begun;
                deadline = from + wait;
                required += wait;
            }
        while (PtyReader::nowMs() < deadline) {
        }
        elapsed += PtyReader::nowMs() - start;
    }
    state.counters["steal_ms"] = stealMs() - stolen;
    ::sched_setscheduler(0, policy, &former);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reader.reset();
    ::close(slave);
    ::close(master);
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = required;
    state.counters["ratio"] = elapsed / required;
    state.counters["longest_over_ms"] = longest;
    state.counters["bytes"] = double(arrived);
}

} // namespace

BENCHMARK(BM_DownloadPro2032Floor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DownloadPro2032AllBanks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DownloadPro64AllBanks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
