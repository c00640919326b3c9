// Converting a generated Probe table of a million stations into a fresh copy
// of template.mdb through the real converter. bench/convert-compare.sh runs
// ogr2ogr on the same file for comparison.

#include "ImportPrompts.h"
#include "PeakMemory.h"
#include "app/Program.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/AppendWalk.h"
#include "import/DatabaseImport.h"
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
#include <shapefil.h>
#include <string>

namespace {

// Generates a million-record dBASE Probe table with shapelib, caches it on disk, and times
// DatabaseImport's Probe entry converting it into a fresh copy of template.mdb. probeFile builds
// the table on its first call unless an existing file already has the expected record and field
// counts. convert sets up a Program with recording ports and a virtual clock in a temporary
// directory, points the frequency source at the copied database, and hands ImportPrompts the Esc
// flag and the point at which to press it. BM_ConvertProbe runs to the end and checks every record
// arrived; BM_ConvertProbeEsc presses Esc halfway and reports how long stopping and returning
// took.
constexpr int probeRecords = 1000000;

// The DIALOOM_BENCH_PROBE environment variable overrides the directory; otherwise a fixed folder
// under the system temp directory is used, so the generated table survives between runs.
QString probeDirectory()
{
    const QByteArray configured = qgetenv("DIALOOM_BENCH_PROBE");
    return configured.isEmpty() ? QDir::tempPath() + QStringLiteral("/dialoom-bench/probe-1m")
                                : QString::fromLocal8Bit(configured);
}

// Returns probeRecords only when the file opens with exactly that many records and 18 fields, 0
// when it opens with any other shape, and -1 when it cannot be opened; the caller compares only
// with probeRecords.
int recordsIn(const QString &file)
{
    DBFHandle dbf = DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!dbf)
        return -1;
    const int n = DBFGetRecordCount(dbf) == probeRecords && DBFGetFieldCount(dbf) == 18 ? probeRecords : 0;
    DBFClose(dbf);
    return n;
}

// A Probe table with the look of a licence listing: bank, frequency, tone,
// mode letter, licensee, delay and lockout, service, call sign, place, position.
void generateProbe(const QString &file)
{
    // recordsIn rejected any file already at this path, so the directory is made if needed and the
    // old file removed before the table is created afresh.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    std::fprintf(stderr, "Generating %d Probe records in %s ...\n", probeRecords, qPrintable(file));
    DBFHandle dbf = DBFCreate(QFile::encodeName(file).constData());
    // The order of these fields fixes the indexes the write calls below use, BANK at 0 through
    // XMIT_LONG at 17, which is why recordsIn expects 18 fields.
    DBFAddField(dbf, "BANK", FTInteger, 3, 0);
    DBFAddField(dbf, "FREQUENCY", FTDouble, 10, 4);
    DBFAddField(dbf, "PL_TONE", FTString, 6, 0);
    DBFAddField(dbf, "MODE", FTString, 1, 0);
    DBFAddField(dbf, "DBA_NAME", FTString, 40, 0);
    DBFAddField(dbf, "DELAY", FTLogical, 1, 0);
    DBFAddField(dbf, "LOCKOUT", FTLogical, 1, 0);
    DBFAddField(dbf, "EMISSION", FTString, 8, 0);
    DBFAddField(dbf, "POWER", FTInteger, 5, 0);
    DBFAddField(dbf, "CLASS", FTString, 4, 0);
    DBFAddField(dbf, "RADIO_SERV", FTString, 2, 0);
    DBFAddField(dbf, "CALLSIGN", FTString, 8, 0);
    DBFAddField(dbf, "LICENSE", FTString, 10, 0);
    DBFAddField(dbf, "XMIT_CITY", FTString, 20, 0);
    DBFAddField(dbf, "XMIT_STATE", FTString, 2, 0);
    DBFAddField(dbf, "XMIT_COUNTY", FTString, 20, 0);
    DBFAddField(dbf, "XMIT_LAT", FTString, 10, 0);
    DBFAddField(dbf, "XMIT_LONG", FTString, 11, 0);

    static const char *const parts[] = {"Spring", "Green", "Oak", "Maple", "River", "Lake", "Fair", "Glen",
                                        "Mill",   "Brook", "Ash", "Cedar", "Pine",  "Rock", "Hill", "Bay"};
    static const char *const ends[] = {"field", "ville", "ton", "wood", "dale", "port", "burg", "view"};
    static const char *const states[] = {"AL", "AZ", "CA", "CO", "CT", "FL", "GA", "IL", "IN",
                                         "MA", "MD", "MI", "MN", "MO", "NC", "NJ", "NY", "OH",
                                         "OR", "PA", "TN", "TX", "VA", "WA", "WI"};
    static const char *const services[] = {"PP", "PF", "PM", "PH", "PO", "IB",
                                           "IW", "LR", "YB", "GX", "MR", "AF"};
    static const char *const agencies[] = {"Police Dept", "Fire Dept",       "Ambulance",    "Public Works",
                                           "Schools",     "Water Authority", "Highway Dept", "Trucking Co",
                                           "Taxi",        "Utilities"};
    // The fixed seed makes the table identical on every machine and run, so timings compare like
    // with like.
    std::mt19937 random(3);
    // pick(n) returns 0 to n-1 from the generator's next value; each call advances it, so the
    // order of calls below fixes the table's content.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    char text[96];
    for (int r = 0; r < probeRecords; ++r) {
        DBFWriteIntegerAttribute(dbf, r, 0, pick(11));
        // Frequencies step by 0.0025 from 150.8; pick gives at most 9279, so the highest is 150.8
        // + 23.1975 = 173.9975.
        DBFWriteDoubleAttribute(dbf, r, 1, 150.8 + 0.0025 * pick(9280));
        // About one record in three gets a tone from 67.0 to 246.0; the others get a NULL tone
        // field.
        if (pick(3) == 0) {
            std::snprintf(text, sizeof text, "%.1f", 67.0 + pick(180));
            DBFWriteStringAttribute(dbf, r, 2, text);
        } else {
            DBFWriteNULLAttribute(dbf, r, 2);
        }
        DBFWriteStringAttribute(dbf, r, 3, pick(5) == 0 ? "A" : "N");
        char city[40];
        // The city is kept in its own buffer so the same string fills both the licensee name and
        // XMIT_CITY.
        std::snprintf(city, sizeof city, "%s%s", parts[pick(16)], ends[pick(8)]);
        std::snprintf(text, sizeof text, "%s %s", city, agencies[pick(10)]);
        DBFWriteStringAttribute(dbf, r, 4, text);
        DBFWriteLogicalAttribute(dbf, r, 5, pick(2) ? 'T' : 'F');
        DBFWriteLogicalAttribute(dbf, r, 6, pick(8) ? 'F' : 'T');
        DBFWriteStringAttribute(dbf, r, 7, "11K2F3E");
        DBFWriteIntegerAttribute(dbf, r, 8, 5 + pick(500));
        DBFWriteStringAttribute(dbf, r, 9, pick(2) ? "FB2" : "MO");
        DBFWriteStringAttribute(dbf, r, 10, services[pick(12)]);
        std::snprintf(text, sizeof text, "%c%c%c%c%d", "KW"[pick(2)], 'A' + pick(26), 'A' + pick(26),
                      'A' + pick(26), pick(10));
        DBFWriteStringAttribute(dbf, r, 11, text);
        // The ten-digit zero padding matches the LICENSE field's width of 10.
        std::snprintf(text, sizeof text, "%010d", pick(1000000000));
        DBFWriteStringAttribute(dbf, r, 12, text);
        DBFWriteStringAttribute(dbf, r, 13, city);
        DBFWriteStringAttribute(dbf, r, 14, states[pick(25)]);
        std::snprintf(text, sizeof text, "%ss", parts[pick(16)]);
        DBFWriteStringAttribute(dbf, r, 15, text);
        // Picks of 3, 7 and 9 give 28-07-09N; the longitude below follows the same pattern with
        // three degree digits.
        std::snprintf(text, sizeof text, "%02d-%02d-%02dN", 25 + pick(24), pick(60), pick(60));
        DBFWriteStringAttribute(dbf, r, 16, text);
        std::snprintf(text, sizeof text, "%03d-%02d-%02dW", 70 + pick(50), pick(60), pick(60));
        DBFWriteStringAttribute(dbf, r, 17, text);
    }
    DBFClose(dbf);
}

// The check and any generation run once per process, on the first call; the benchmarks call this
// before their loops so generation never lands in a measured iteration.
const QString &probeFile()
{
    static const QString file = [] {
        const QString f = probeDirectory() + QStringLiteral("/probe.dbf");
        if (recordsIn(f) != probeRecords)
            generateProbe(f);
        return f;
    }();
    return file;
}

using Clock = ImportPrompts::Clock;

// One conversion's outcome; a new Run per iteration gives its ImportPrompts fresh Esc state,
// timestamps and gap measurement.
struct Run
{
    bool complete = false;
    qint64 added = 0;
    double seconds = 0;   // the whole conversion
    double stopMs = 0;    // Esc to the walk's stop (its beep)
    double durableMs = 0; // Esc to the converter's return, what was added committed
    ImportPrompts prompts{probeFile(), QStringLiteral("probe")};
};

// With escAt 0 the conversion runs to the end; a positive escAt and the program's Esc flag go to
// the prompts, whose escTime and beepTime then yield the stop timings.
void convert(Run &run, int escAt)
{
    // Each run gets its own temporary directory, removed when convert returns, so every iteration
    // converts into an untouched template copy.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dialoom-bench/convert-XXXXXX"));
    PortLog log;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program(run.prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config")));
    // InstallPath points at the test data, where template.mdb is read; the copy below is what the
    // converter writes into.
    program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
    const QString database = dir.filePath(QStringLiteral("converted.mdb"));
    copyStoreFile(program.preferences().InstallPath + QStringLiteral("template.mdb"), database);
    program.stores().frequencySource.setDatabaseName(database);
    program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
    program.stores().frequencySource.Refresh();
    run.prompts.escAt = escAt;
    // The prompts get the address of the program's Esc flag, which lives only as long as program,
    // inside this call.
    run.prompts.esc = &program.run().EscPressed;

    DatabaseImport importer(program.stores(), program.window, program.profile(), program.preferences(),
                            program.options(), program.prompts(), program.run());
    // Only importEntry is timed; building the program and copying the database above stay outside
    // the measured span.
    const Clock::time_point start = Clock::now();
    run.complete = importer.importEntry(DatabaseImport::Entry::Probe);
    const Clock::time_point end = Clock::now();
    run.seconds = std::chrono::duration<double>(end - start).count();
    // RecordCount less one is counted as added, so a full run must show probeRecords + 1 records.
    run.added = program.stores().frequencySource.Recordset().RecordCount() - 1;
    // When Esc is never scheduled the prompt timestamps are not read and both durations stay 0.
    if (escAt > 0) {
        run.stopMs =
            std::chrono::duration<double, std::milli>(run.prompts.beepTime - run.prompts.escTime).count();
        run.durableMs = std::chrono::duration<double, std::milli>(end - run.prompts.escTime).count();
    }
}

// Each iteration converts the whole table and reports only that conversion's wall time through
// SetIterationTime, as the benchmark uses manual time.
void BM_ConvertProbe(benchmark::State &state)
{
    // Generating or checking the table before the loop keeps its cost out of every timed
    // iteration.
    probeFile();
    double peak = 0;
    double gap = 0;
    for (auto _ : state) {
        // The peak is reset per iteration and the largest over the runs is reported; the longest
        // event gap is kept the same way.
        PeakMemory::reset();
        Run run;
        convert(run, 0);
        peak = std::max(peak, PeakMemory::megabytes());
        gap = std::max(gap, run.prompts.longestGap);
        // A run fails unless importEntry succeeded and exactly probeRecords records were added.
        if (!run.complete || run.added != probeRecords)
            state.SkipWithError("the conversion did not add every record");
        state.SetIterationTime(run.seconds);
    }
    // The rate counter covers every record converted across all iterations.
    state.counters["records_per_s"] =
        benchmark::Counter(double(probeRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
    state.counters["longest_event_gap_ms"] = gap;
}

// Esc halfway: the time from the key to the walk's stop, and to the return
// with what was added committed to the disk.
void BM_ConvertProbeEsc(benchmark::State &state)
{
    probeFile();
    double stop = 0;
    double durable = 0;
    double added = 0;
    for (auto _ : state) {
        Run run;
        // Half of probeRecords / AppendWalk::EventStride: the halfway point, counted in strides
        // rather than records.
        convert(run, probeRecords / AppendWalk::EventStride / 2);
        // A complete conversion means Esc was not honoured, so here completion is the failure.
        if (run.complete)
            state.SkipWithError("Esc did not stop the conversion");
        // The reported time is the span from Esc to the converter's return, not the whole
        // conversion.
        state.SetIterationTime(run.durableMs / 1000.0);
        stop = std::max(stop, run.stopMs);
        durable = std::max(durable, run.durableMs);
        // added keeps the last run's count rather than a maximum; every run presses Esc at the
        // same point.
        added = double(run.added);
    }
    state.counters["esc_to_stop_ms"] = stop;
    state.counters["esc_to_committed_ms"] = durable;
    state.counters["added"] = added;
}

} // namespace

// Three fixed iterations bound the million-record runs, and manual time makes each iteration's
// reported time the one it sets itself.
BENCHMARK(BM_ConvertProbe)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ConvertProbeEsc)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
