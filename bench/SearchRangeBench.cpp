// "DOWNLOAD ALL" of ten search ranges over a real pseudo-terminal with the real
// clock, on the delivered PRO2032 profile with DelayFactor 1: ratio = elapsed /
// the waits the key protocol requires (target <= 1.01).
//
//   dialoom_bench --benchmark_filter=SearchRanges

#include "PtyBench.h"
#include "PtyReader.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "profile/ProfileFile.h"
#include "programming/SearchRanges.h"

#include <QDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

void BM_SearchRangesDownloadAll(benchmark::State &state)
{
    PtyBench rig(BenchPrompts::Questions::AnswerOk);
    Program &p = *rig.program;
    p.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
    p.profile().ActiveScanner = QStringLiteral("PRO2032");
    ProfileFile profile(p.profile(), p.preferences(), p.prompts());
    profile.ReadKeyboardMap();
    p.profile().DataPort = 1;
    p.profile().DelayFactor = 1;
    // Ten ranges in a copy of the delivered store, so the delivered file stays as it is.
    const QString install = rig.dir.filePath(QStringLiteral("install/"));
    QDir().mkpath(install);
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/Search.mdb"), install + QStringLiteral("Search.mdb"));
    p.preferences().InstallPath = install;
    SearchRanges ranges(p.profile(), p.devices(), p.run(), p.stores(), p.window, p.preferences());
    if (!ranges.open()) {
        state.SkipWithError("Search.mdb did not open");
        return;
    }
    {
        RecordSet &rs = ranges.source().Recordset();
        while (rs.RecordCount() > 10) {
            rs.MoveLast();
            rs.Delete();
        }
        ranges.source().Refresh();
    }
    rig.serial->open();
    std::atomic<std::int64_t> bytes{0};
    PtyReader reader(rig.master, 256, [&bytes](const char *, ssize_t n, double) { bytes += n; });

    double elapsed = 0;
    for (auto _ : state) {
        const double start = PtyReader::nowMs();
        ranges.downloadAll();
        elapsed += PtyReader::nowMs() - start;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.counters["ranges"] = ranges.source().Recordset().RecordCount();
    state.counters["elapsed_ms"] = elapsed;
    state.counters["required_ms"] = rig.clock.requested;
    state.counters["ratio"] = elapsed / rig.clock.requested;
    state.counters["bytes"] = double(bytes);
    state.counters["messages"] = rig.prompts.messages; // the completion message only
}

} // namespace

BENCHMARK(BM_SearchRangesDownloadAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
