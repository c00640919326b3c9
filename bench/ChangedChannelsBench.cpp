// "Changed Channels to Scanner" after a full download: a 200-channel map on
// the delivered PRO2032 profile (parallel port 888, DelayFactor 100) goes out
// whole with "All Banks to Scanner", then 3 channels are changed and only they
// are sent. Virtual time (the waits the key protocol requires), so the figures
// are exact and the same on every machine.
//
//   full_ms, changed_ms: virtual time of the two runs; ratio = changed / full
//   (target <= 0.02), speedup = full / changed (target >= 50).
//   writes_full, writes_changed: port writes of the two runs; writes_expected:
//   those of the 3 changed channels played alone.
//   Wall time: the changed run, its planning (200 channels compared and timed) included.
//
//   dialoom_bench --benchmark_filter=ChangedChannels

#include "BenchMap.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "profile/ProfileFile.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"

#include "BenchPrompts.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int changedPositions[] = {17, 88, 163};

struct ChangedRig
{
    QTemporaryDir dir;
    PortLog log;
    BenchPrompts prompts{BenchPrompts::Questions::AnswerYes};
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};

    ChangedRig()
    {
        Program &p = program;
        p.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        p.profile().ActiveScanner = QStringLiteral("PRO2032");
        ProfileFile profile(p.profile(), p.preferences(), p.prompts());
        profile.ReadKeyboardMap();
        profile.ReadModeRanges();
        p.profile().NumberOfChannels = 200;
        p.profile().NumberOfBanks = 10;
        // The record of what the scanner holds goes next to the map, not into the delivered files.
        p.preferences().InstallPath = dir.path() + u'/';
        const QString map = dir.filePath(QStringLiteral("Bench.map"));
        copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), map);
        BenchMap::fill(map);
        p.stores().channelMapSource.setDatabaseName(map);
        p.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        p.stores().channelMapSource.Refresh();
    }

    void change()
    {
        RecordSet &rs = program.stores().channelMapSource.Recordset();
        for (const int p : changedPositions) {
            rs.setAbsolutePosition(p);
            rs.Edit();
            rs.setField(QStringLiteral("Frequency"), QStringLiteral("460.5125"));
            rs.setField(QStringLiteral("Lockout"), !rs.field(QStringLiteral("Lockout")).toBool());
            rs.Update();
        }
        rs.MoveFirst();
    }

    // Port writes and virtual time of `run`.
    template <class Run> std::pair<std::size_t, double> measure(Run run)
    {
        log.clear();
        run();
        std::size_t writes = 0;
        for (const PortLog::Entry &e : log.entries)
            writes += e.kind == PortLog::Kind::Parallel;
        return {writes, log.time};
    }
};

void BM_ChangedChannelsAfterFullDownload(benchmark::State &state)
{
    ChangedRig rig;
    Program &p = rig.program;
    const auto full = rig.measure([&] {
        BankDownload(p.profile(), p.devices(), p.run(), p.stores(), p.window, p.preferences())
            .AllBanksToScanner();
    });
    rig.change();
    // The 3 channels' keys as the bank player sends them, one by one.
    const auto expected = rig.measure([&] {
        SequencePlayer player(p.profile(), p.devices(), p.run(), p.stores(), p.window);
        RecordSet &rs = p.stores().channelMapSource.Recordset();
        for (const int position : changedPositions) {
            rs.setAbsolutePosition(position);
            player.setBankTab(position / 20);
            player.playBankChannel(currentChannelRecord(p.stores()));
        }
        rs.MoveFirst();
    });
    std::pair<std::size_t, double> changed;
    for (auto _ : state)
        changed = rig.measure([&] {
            ChangedChannelsDownload(p.profile(), p.devices(), p.run(), p.stores(), p.window, p.preferences())
                .ChangedChannelsToScanner();
        });
    if (changed.first != expected.first || changed.second != expected.second)
        state.SkipWithError("the changed run did not send exactly the 3 changed channels");
    state.counters["full_ms"] = full.second;
    state.counters["changed_ms"] = changed.second;
    state.counters["ratio"] = changed.second / full.second;
    state.counters["speedup"] = full.second / changed.second;
    state.counters["writes_full"] = double(full.first);
    state.counters["writes_changed"] = double(changed.first);
    state.counters["writes_expected"] = double(expected.first);
}

} // namespace

BENCHMARK(BM_ChangedChannelsAfterFullDownload)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
