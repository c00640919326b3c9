// Importing a generated CHIRP list of a million memories into a fresh copy of
// template.mdb through DataBase > Import > CSV File. bench/csv-compare.sh
// runs the sqlite3 shell's .import --csv on the same file for comparison.

#include "ImportPrompts.h"
#include "PeakMemory.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/CsvImport.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

// Generates a million-row CHIRP-style CSV file, caches it on disk, and times CsvImport::importFile
// loading it into a fresh copy of template.mdb. chirpFile reuses an existing file when its tail
// holds the last row's number, and otherwise writes the file anew. Each iteration builds its own
// temporary directory, program with recording ports and virtual clock, and database copy, so only
// the import call falls inside the manual timing. The benchmark checks that every row arrived and
// reports the rate, the peak memory and the longest gap between events.
constexpr int csvRows = 1000000;

// DIALOOM_BENCH_CSV names the file; otherwise it sits in a fixed folder under the temp directory,
// so it survives between runs.
QString csvFile()
{
    const QByteArray configured = qgetenv("DIALOOM_BENCH_CSV");
    return configured.isEmpty() ? QDir::tempPath() + QStringLiteral("/dialoom-bench/chirp-1m.csv")
                                : QString::fromLocal8Bit(configured);
}

// An unreadable file or one under 1,024 bytes counts as incomplete; otherwise the last 64 bytes
// must contain "1000000,", the start of the final row's Location field.
bool complete(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 1024)
        return false;
    f.seek(f.size() - 64);
    return f.readAll().contains(QByteArray::number(csvRows) + ",");
}

// Memories as CHIRP writes them: its 21-column header, CRLF, six decimals,
// tones, the common modes, some skipped, some with commas in their comment.
void generate(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    std::fprintf(stderr, "Generating %d CHIRP memories in %s ...\n", csvRows, qPrintable(file));
    // Binary mode keeps the CRLF line ends exactly as written on every platform.
    std::FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    std::fputs("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
               "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n",
               out);
    static const char *const names[] = {"PD DISP", "FD TAC", "EMS", "DPW", "SCHOOL", "WATER", "HWY", "TAXI"};
    static const char *const modes[] = {"NFM", "FM", "AM", "WFM", "DV"};
    static const char *const towns[] = {"Springfield", "Greenville", "Oakdale", "Maple Hill", "Riverton"};
    // The fixed seed makes the file identical on every machine and run.
    std::mt19937 random(5);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // Locations run from 1 to csvRows, so the last row begins with the number complete looks for.
    for (int i = 1; i <= csvRows; ++i) {
        // Frequencies lie between 150.8 and 173.9975 in steps of 0.0025.
        const double frequency = 150.8 + 0.0025 * pick(9280);
        // Tone 0 leaves the Tone column empty, 1 writes Tone, and 2 writes DTCS with DtcsCode 032
        // instead of 023.
        const int tone = pick(3);
        // The comment column is quoted because it holds a comma, as in "Oakdale, county", so an
        // importer must honour CSV quoting to read 21 columns.
        std::fprintf(out,
                     "%d,%s %d,%.6f,,0.000000,%s,%.1f,88.5,%s,NN,023,Tone->Tone,%s,5.00,%s,50W,"
                     "\"%s, %s\",,,,\r\n",
                     i, names[pick(8)], pick(100), frequency,
                     tone == 0   ? ""
                     : tone == 1 ? "Tone"
                                 : "DTCS",
                     67.0 + pick(180), tone == 2 ? "032" : "023", modes[pick(5)], pick(10) == 0 ? "S" : "",
                     towns[pick(5)], "county");
    }
    std::fclose(out);
}

const QString &chirpFile()
{
    // The check and any generation run once per process, on the first call; the benchmark calls
    // this before its loop so generation is never timed.
    static const QString file = [] {
        const QString f = csvFile();
        if (!complete(f))
            generate(f);
        return f;
    }();
    return file;
}

using Clock = ImportPrompts::Clock;

void BM_ImportChirpCsv(benchmark::State &state)
{
    chirpFile();
    double peak = 0;
    double gap = 0;
    for (auto _ : state) {
        // Everything up to the importer's construction is rebuilt per iteration so each import
        // writes into an empty template copy, and none of it is timed.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dialoom-bench/csv-XXXXXX"));
        PortLog log;
        RecordingSerialPort serial{log};
        RecordingParallelPort parallel{log};
        VirtualClock clock{log};
        ImportPrompts prompts(chirpFile(), {});
        Program program(prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config")));
        program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        const QString database = dir.filePath(QStringLiteral("imported.mdb"));
        copyStoreFile(program.preferences().InstallPath + QStringLiteral("template.mdb"), database);
        DataSource &source = program.stores().frequencySource;
        source.setDatabaseName(database);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
        CsvImport importer(program.stores(), program.window, program.profile(), program.preferences(),
                           program.options(), program.prompts(), program.run());
        // Resetting the peak just before the import makes it cover the import alone; the largest
        // over the iterations is reported.
        PeakMemory::reset();
        const Clock::time_point start = Clock::now();
        const bool imported = importer.importFile(chirpFile());
        const Clock::time_point end = Clock::now();
        peak = std::max(peak, PeakMemory::megabytes());
        gap = std::max(gap, prompts.longestGap);
        // The table must end with csvRows + 1 records; on failure the first 200 characters of the
        // last message shown go into the error.
        if (!imported || source.Recordset().RecordCount() != csvRows + 1)
            state.SkipWithError(qPrintable(QStringLiteral("the import did not add every memory: ") +
                                           prompts.lastMessage.left(200)));
        // Only the span around importFile is reported as the iteration's time.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // The rate counter covers every row imported across all iterations.
    state.counters["records_per_s"] =
        benchmark::Counter(double(csvRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
    state.counters["longest_event_gap_ms"] = gap;
}

} // namespace

// Three fixed iterations with manual time, since each run imports a million rows.
BENCHMARK(BM_ImportChirpCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
