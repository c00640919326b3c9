// Saving, loading and pasting a bank of 100 channels (1,000 channels in 10
// banks): the store work of the commands, with prompts that answer at once
// and never repaint.

#include "app/Program.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/ChannelMap.h"
#include "store/SavedBanks.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Names the bank "Bench", says Yes to every question and chooses the bank file.
class BankPrompts : public UserPrompts
{
public:
    Answer messageBox(const Message &m) override
    {
        if (m.buttons == Buttons::Ok)
            ++errors;
        return m.text.startsWith(QLatin1String("An empty channel map")) ? Answer::No : Answer::Yes;
    }
    QString inputBox(const QString &, const QString &, const QString &) override
    {
        return QStringLiteral("Bench");
    }
    QString chooseFile(const QString &, const QString &) override { return file; }
    QString chooseTable(const QStringList &) override { return {}; }
    void explainError(int) override { ++errors; }
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
    int errors = 0;
    QString file;
};

// A 1,000-channel map, shown on bank 3.
struct BankProgram
{
    QTemporaryDir dir;
    PortLog log;
    BankPrompts prompts;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    SavedBanks banks{program.stores(),  program.window,    program.profile(), program.preferences(),
                     program.options(), program.prompts(), program.run()};

    BankProgram()
    {
        program.preferences().InstallPath = dir.path() + u'/';
        for (const char *name : {"template.map", "default.map"})
            copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/") + QLatin1String(name),
                          program.preferences().InstallPath + QLatin1String(name));
        program.profile().NumberOfChannels = 1000;
        program.profile().NumberOfBanks = 10;
        ChannelMap(program.stores(), program.window, program.profile(), program.preferences(),
                   program.options(), program.prompts(), program.run())
            .createMap();
        program.window.selectedBankTab = 2;
        prompts.file = program.preferences().InstallPath + QStringLiteral("Bench.bnk");
    }
};

void check(benchmark::State &state, bool done, const BankPrompts &prompts)
{
    if (!done || prompts.errors)
        state.SkipWithError("the command failed");
}

// "Save the Current Bank", replacing the file of the previous iteration.
void BM_SaveBank(benchmark::State &state)
{
    BankProgram b;
    for (auto _ : state)
        check(state, b.banks.saveBank(), b.prompts);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SaveBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Load a Saved Bank to the Current Bank".
void BM_LoadBank(benchmark::State &state)
{
    BankProgram b;
    check(state, b.banks.saveBank(), b.prompts);
    b.program.window.selectedBankTab = 5;
    for (auto _ : state)
        check(state, b.banks.loadBank(), b.prompts);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_LoadBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Paste Bank from Clipboard": bank 3 onto bank 8.
void BM_PasteBank(benchmark::State &state)
{
    BankProgram b;
    b.banks.copyBank();
    b.program.window.selectedBankTab = 7;
    for (auto _ : state)
        check(state, b.banks.pasteBank(), b.prompts);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PasteBank)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
