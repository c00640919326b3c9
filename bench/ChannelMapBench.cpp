// Creating and clearing a 1,000-channel map: the store work of the commands,
// with prompts that answer at once and never repaint.

#include "StationGenerator.h"
#include "app/Program.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/ChannelMap.h"
#include "store/Transfer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int channels = 1000;

// Gives the map name, says No to "create additional maps" and Yes to a clear.
class AnsweringPrompts : public UserPrompts
{
public:
    Answer messageBox(const Message &m) override
    {
        return m.text.startsWith(QLatin1String("This operation")) ? Answer::Yes : Answer::No;
    }
    QString inputBox(const QString &, const QString &, const QString &) override
    {
        return QStringLiteral("Bench");
    }
    QString chooseFile(const QString &, const QString &) override { return {}; }
    QString chooseTable(const QStringList &) override { return {}; }
    void explainError(int) override { ++errors; }
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
    int errors = 0;
};

// A program with the delivered map templates in an install directory of its own.
struct BenchProgram
{
    QTemporaryDir dir;
    PortLog log;
    AnsweringPrompts prompts;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    ChannelMap channelMap{program.stores(),  program.window,    program.profile(), program.preferences(),
                          program.options(), program.prompts(), program.run()};

    BenchProgram()
    {
        program.preferences().InstallPath = dir.path() + u'/';
        for (const char *name : {"template.map", "default.map"})
            copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/") + QLatin1String(name),
                          program.preferences().InstallPath + QLatin1String(name));
        program.profile().NumberOfChannels = channels;
        program.profile().NumberOfBanks = 10;
    }
};

// "Create a New Channel Map": template copy, 1,000 blank channels, the map shown.
void BM_CreateChannelMap(benchmark::State &state)
{
    BenchProgram b;
    for (auto _ : state) {
        if (!b.channelMap.createMap() || b.prompts.errors)
            state.SkipWithError("the map was not created");
    }
    state.SetItemsProcessed(state.iterations() * channels);
}
BENCHMARK(BM_CreateChannelMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Clear Entire Map" on the 1,000-channel map: ten banks of 100.
void BM_ClearEntireMap(benchmark::State &state)
{
    BenchProgram b;
    if (!b.channelMap.createMap()) {
        state.SkipWithError("the map was not created");
        return;
    }
    for (auto _ : state) {
        if (!b.channelMap.ClearEntireMap(2) || b.prompts.errors)
            state.SkipWithError("the map was not cleared");
    }
    state.SetItemsProcessed(state.iterations() * channels);
}
BENCHMARK(BM_ClearEntireMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Fill the current bank" into one bank of 1,000 channels from the million
// stations: the whole walk, its single commit included.
void BM_TransferRecordsFillBank(benchmark::State &state)
{
    BenchProgram b;
    b.program.profile().NumberOfBanks = 1;
    if (!b.channelMap.createMap()) {
        state.SkipWithError("the map was not created");
        return;
    }
    DataSource &stations = b.program.stores().frequencySource;
    stations.setDatabaseName(StationGenerator::stations());
    stations.setRecordSource(QStringLiteral("DefaultTable"));
    stations.Refresh();
    b.program.window.selectedBankTab = 0;
    for (auto _ : state) {
        b.program.stores().channelMapSource.Recordset().MoveFirst();
        stations.Recordset().MoveFirst();
        if (!TransferRecords(b.program.stores(), b.program.window, b.program.profile(),
                             b.program.preferences(), b.program.prompts(), b.program.run(), -1) ||
            b.prompts.errors ||
            b.program.stores().channelMapSource.Recordset().AbsolutePosition() != channels - 1)
            state.SkipWithError("the bank was not filled");
    }
    state.SetItemsProcessed(state.iterations() * channels);
}
BENCHMARK(BM_TransferRecordsFillBank)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
