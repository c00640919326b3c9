// Channel Map > Print > "All Banks" of a 1,000-channel map (10 banks of 100)
// to a PDF file, header to last row, file closed (target <= 1 s).
//
//   dialoom_bench --benchmark_filter=Print

#include "BenchApplication.h"
#include "BenchPrompts.h"
#include "CountingClock.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "print/ChannelMapPrint.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// `count` channels with names, cities, flags and modes, in a copy of the template map.
void writeMap(const QString &path, int count)
{
    // The copy of the template supplies DefaultTable and its columns before any row is written.
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), path);
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("DefaultTable"));
    source.Refresh();
    RecordSet &rs = source.Recordset();
    source.BeginTrans();
    for (int i = 0; i < count; ++i) {
        // The template's first row is edited in place to become channel 0; every later channel is
        // appended.
        if (i == 0) {
            rs.MoveFirst();
            rs.Edit();
        } else {
            rs.AddNew();
        }
        // Frequencies step by 0.0125: channel 3 gets 151.0375, written with four decimals.
        rs.setField(QStringLiteral("Frequency"), QString::number(151.0 + 0.0125 * i, 'f', 4));
        rs.setField(QStringLiteral("DBA_Name"), QStringLiteral("County Public Works Department %1").arg(i));
        rs.setField(QStringLiteral("City"), QStringLiteral("Springfield %1").arg(i % 50));
        // Lockout falls on every third channel, delay on every second, and mode cycles 0 to 3;
        // channel 6 is locked out, delayed and in mode 2.
        rs.setField(QStringLiteral("Lockout"), i % 3 == 0);
        rs.setField(QStringLiteral("Delay"), i % 2 == 0);
        rs.setField(QStringLiteral("Mode"), i % 4);
        rs.Update();
    }
    source.CommitTrans();
    source.Close();
}

void BM_PrintAllBanksToPdf(benchmark::State &state)
{
    ensureApplication(); // fonts
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("Print.map"));
    writeMap(map, 1000);
    BenchPrompts prompts(BenchPrompts::Questions::AnswerOk);
    PortLog log;
    RecordingSerialPort serial(log);
    RecordingParallelPort parallel(log);
    CountingClock clock;
    Program program(prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config")));
    program.profile().ActiveScanner = QStringLiteral("PRO2032");
    // 1000 channels over 10 banks gives the 100 rows per bank that All Banks prints.
    program.profile().NumberOfChannels = 1000;
    program.profile().NumberOfBanks = 10;
    program.stores().channelMapSource.setDatabaseName(map);
    program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
    program.stores().channelMapSource.Refresh();

    const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
    bool printed = true;
    for (auto _ : state) {
        // A fresh writer each iteration replaces map.pdf, and its destruction at the end of the
        // loop body, still inside the timed region, closes the file.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(1200);
        // print is called before the && so it runs every iteration, and printed stays false once
        // any run fails; the callback lets the print start each new page on this writer.
        printed =
            ChannelMapPrint(program.stores(), program.window, program.profile(), program.prompts(),
                            program.run())
                .print(ChannelMapPrint::Scope::AllBanks, writer, [&writer] { return writer.newPage(); }) &&
            printed;
    }
    if (!printed)
        state.SkipWithError("printing failed");
    // The size is that of the last iteration's file only.
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    state.counters["messages"] = prompts.messages;
}

} // namespace

// Wall time is measured, so the file writing counts in full.
BENCHMARK(BM_PrintAllBanksToPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
