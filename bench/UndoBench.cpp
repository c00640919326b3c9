// What keeping commands undoable costs: a fill of a 1,000-channel bank and a
// clear of a 1,000-channel map with the changes recorded and kept as a step,
// against the same command with recording off, run in turns; and the undo of
// that clear and of a 100,000-record conversion.

#include "app/Program.h"
#include "base/UserPrompts.h"
#include "db/ChangeRecorder.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreConnection.h"
#include "db/StoreFiles.h"
#include "import/DatabaseImport.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/ChannelMap.h"
#include "store/Transfer.h"
#include "store/UndoHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <shapefil.h>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

// Sets both the profile's channel count and the fill sizes: the map gets channels + 1 records and
// the frequency database gets 2 * channels.
constexpr int channels = 1000;
constexpr int conversionRecords = 100000;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Yes to every question; the conversion's file and table.
class YesPrompts : public UserPrompts
{
public:
    // Yes to every confirmation, so each command goes ahead with no dialog.
    Answer messageBox(const Message &) override { return Answer::Yes; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    // Returns `file`, which BM_UndoConversion sets to the probe DBF, so the import reads it
    // without a file dialog.
    QString chooseFile(const QString &, const QString &) override { return file; }
    QString chooseTable(const QStringList &) override { return QStringLiteral("probe"); }
    // Counted so that recordingCost can skip the benchmark when any error was explained during a
    // command.
    void explainError(int) override { ++errors; }
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
    QString file;
    int errors = 0;
};

// Runs a SQL script straight on a store file outside the program's connections. A failure is only
// printed to stderr; the caller is not told.
void execOn(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
}

// A user map of 1,000 channels (one record more, as the delivered map holds)
// in `banks` banks, every field set, and 2,000 stations; both open.
struct UndoProgram
{
    // Members are built in declaration order, so dir exists before the program's initializer asks
    // it for the config path, and the program exists before channelMap takes its parts.
    QTemporaryDir dir;
    PortLog log;
    YesPrompts prompts;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    ChannelMap channelMap{program.stores(),  program.window,    program.profile(), program.preferences(),
                          program.options(), program.prompts(), program.run()};
    QString map = dir.filePath(QStringLiteral("bench.map"));
    QString database = dir.filePath(QStringLiteral("bench.mdb"));

    explicit UndoProgram(int banks)
    {
        program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        program.profile().NumberOfChannels = channels;
        program.profile().NumberOfBanks = std::int16_t(banks);
        program.profile().ModeKey.clear();
        program.window.channelGridEditable = true;
        // Only %1 is a QString placeholder; printf's '%.4f' is left for SQLite. For row i,
        // Frequency is 150 + i/1000, so i = 1 gives "150.0010" and i = 1000 gives "151.0000",
        // while Delay alternates between 0 and -1.
        const char *fill =
            "DELETE FROM DefaultTable; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < %1) INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, County, State, "
            "Latitude, Longitude, Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, "
            "Spare2, Spare3, Spare4, Spare5, Spare6) SELECT printf('%.4f', 150 + i / 1000.0), 'KA' || i, "
            "'Licensee ' || i, 'City ' || i, 'County', 'MA', '42-21-00N', '071-03-00W', 'PP', 'FB2', 0, 0, "
            "-(i % 2), 2, '100.0', '', '', 0, 0, 0, 0 FROM n;";
        // The map gets 1,001 rows and the database 2,000, each in a copy of the delivered
        // template.
        copyStoreFile(program.preferences().InstallPath + QStringLiteral("template.map"), map);
        execOn(map, QString::fromLatin1(fill).arg(channels + 1).toUtf8().constData());
        copyStoreFile(program.preferences().InstallPath + QStringLiteral("template.mdb"), database);
        execOn(database, QString::fromLatin1(fill).arg(2 * channels).toUtf8().constData());
        open(program.stores().channelMapSource, map);
        open(program.stores().frequencySource, database);
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }
    // Static so that BM_UndoConversion can reopen the frequency source after copying a fresh
    // template over the database.
    static void open(DataSource &source, const QString &file)
    {
        source.setDatabaseName(file);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
    }
    // Switches the change recorder on both open stores together, so a command that touches either
    // one is recorded the same way.
    void record(bool on)
    {
        for (DataSource *source : {&program.stores().channelMapSource, &program.stores().frequencySource})
            source->connection()->recorder()->setEnabled(on);
    }
};

// Runs `command` in turns without and with recording (its step kept), each
// timed whole; the counters give both and what recording adds.
template <class Command> void recordingCost(benchmark::State &state, UndoProgram &b, Command command)
{
    double without = 0;
    double with = 0;
    double finish = 0;
    int turn = 0;
    for (auto _ : state) {
        const Clock::time_point total = Clock::now();
        // turn rises on every run, so the run without recording sees even turns and the run with
        // recording sees odd ones. Each run therefore differs from the one before it and really
        // changes the records.
        for (const bool recording : {false, true}) {
            b.record(recording);
            const Clock::time_point start = Clock::now();
            // A failed command or any explained error marks the benchmark as skipped.
            if (!command(turn++) || b.prompts.errors)
                state.SkipWithError("the command failed");
            // Keeping the step is part of `with`, since it falls inside that run's timer; it is
            // also summed apart in `finish`.
            if (recording) {
                const Clock::time_point step = Clock::now();
                b.program.history.finishStep(QStringLiteral("Bench"));
                finish += millisecondsSince(step);
            }
            (recording ? with : without) += millisecondsSince(start);
        }
        // With UseManualTime, the reported time is the whole turn, both runs included.
        state.SetIterationTime(millisecondsSince(total) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["without_ms"] = without / n;
    state.counters["with_ms"] = with / n;
    state.counters["finish_step_ms"] = finish / n;
    // For example, 40 ms without and 50 ms with gives 25.
    state.counters["recording_pct"] = 100.0 * (with - without) / without;
    state.counters["steps_kept"] = b.program.history.steps();
}

// "Fill the current bank" into one bank of 1,000 channels, from a station
// that differs in turns so that every channel changes.
void BM_RecordingCostTransferFillBank(benchmark::State &state)
{
    UndoProgram b(1);
    recordingCost(state, b, [&b](int turn) {
        b.program.window.selectedBankTab = 0;
        b.program.stores().channelMapSource.Recordset().MoveFirst();
        // Position 0 or 1000 of the 2,000 stations. Their frequencies, 150.001–151.000 and
        // 151.001–152.000, differ, so every channel changes between turns.
        b.program.stores().frequencySource.Recordset().setAbsolutePosition((turn % 2) * channels);
        return TransferRecords(b.program.stores(), b.program.window, b.program.profile(),
                               b.program.preferences(), b.program.prompts(), b.program.run(),
                               TransferCount::RestOfBank);
    });
}
BENCHMARK(BM_RecordingCostTransferFillBank)->Unit(benchmark::kMillisecond)->UseManualTime();

// "Clear Entire Map" of 1,000 channels in ten banks, to Empty and Skip in turns.
void BM_RecordingCostClearEntireMap(benchmark::State &state)
{
    UndoProgram b(10);
    // The argument alternates between 1 and 2.
    recordingCost(state, b, [&b](int turn) { return b.channelMap.ClearEntireMap(turn % 2 + 1); });
}
BENCHMARK(BM_RecordingCostClearEntireMap)->Unit(benchmark::kMillisecond)->UseManualTime();

// Undo of "Clear Entire Map" of 1,000 channels, the grid shown again included.
void BM_UndoClearEntireMap(benchmark::State &state)
{
    UndoProgram b(10);
    int turn = 0;
    for (auto _ : state) {
        // The clear and the keeping of its step are untimed; only the undo is measured. The undo
        // restores the full map, so each clear again changes all 1,000 channels.
        if (!b.channelMap.ClearEntireMap(turn++ % 2 + 1))
            state.SkipWithError("the map was not cleared");
        b.program.history.finishStep(QStringLiteral("Clear Entire Map"));
        const Clock::time_point start = Clock::now();
        if (!b.program.history.undo())
            state.SkipWithError("the clear was not undone");
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
}
BENCHMARK(BM_UndoClearEntireMap)->Unit(benchmark::kMillisecond)->UseManualTime();

// A Probe table of 100,000 stations, made once.
QString probeFile()
{
    // Built once per process. A DBF already on disk is reused only if it holds exactly
    // conversionRecords records; otherwise it is written again.
    static const QString file = [] {
        const QString folder = QDir::tempPath() + QStringLiteral("/dialoom-bench/probe-100k");
        const QString f = folder + QStringLiteral("/probe.dbf");
        DBFHandle existing = DBFOpen(QFile::encodeName(f).constData(), "rb");
        const bool made = existing && DBFGetRecordCount(existing) == conversionRecords;
        if (existing)
            DBFClose(existing);
        if (made)
            return f;
        QDir().mkpath(folder);
        DBFHandle dbf = DBFCreate(QFile::encodeName(f).constData());
        const struct
        {
            const char *name;
            DBFFieldType type;
            int width, decimals;
        } fields[] = {
            {"BANK", FTInteger, 3, 0},        {"FREQUENCY", FTDouble, 10, 4}, {"PL_TONE", FTString, 6, 0},
            {"MODE", FTString, 1, 0},         {"DBA_NAME", FTString, 40, 0},  {"DELAY", FTLogical, 1, 0},
            {"LOCKOUT", FTLogical, 1, 0},     {"EMISSION", FTString, 8, 0},   {"POWER", FTInteger, 5, 0},
            {"CLASS", FTString, 4, 0},        {"RADIO_SERV", FTString, 2, 0}, {"CALLSIGN", FTString, 8, 0},
            {"LICENSE", FTString, 10, 0},     {"XMIT_CITY", FTString, 20, 0}, {"XMIT_STATE", FTString, 2, 0},
            {"XMIT_COUNTY", FTString, 20, 0}, {"XMIT_LAT", FTString, 10, 0},  {"XMIT_LONG", FTString, 11, 0}};
        for (const auto &field : fields)
            DBFAddField(dbf, field.name, field.type, field.width, field.decimals);
        char text[64];
        for (int r = 0; r < conversionRecords; ++r) {
            // Bank runs from 0 to 10, and the frequency is 150.8 + 0.0025·(r mod 9280), from 150.8
            // to 173.9975.
            DBFWriteIntegerAttribute(dbf, r, 0, r % 11);
            DBFWriteDoubleAttribute(dbf, r, 1, 150.8 + 0.0025 * (r % 9280));
            DBFWriteStringAttribute(dbf, r, 2, "100.0");
            // Mode is "A" on every fifth record, Delay alternates, and Lockout is true on every
            // eighth record.
            DBFWriteStringAttribute(dbf, r, 3, r % 5 ? "N" : "A");
            std::snprintf(text, sizeof text, "Springfield Agency %d", r);
            DBFWriteStringAttribute(dbf, r, 4, text);
            DBFWriteLogicalAttribute(dbf, r, 5, r % 2 ? 'T' : 'F');
            DBFWriteLogicalAttribute(dbf, r, 6, r % 8 ? 'F' : 'T');
            DBFWriteStringAttribute(dbf, r, 7, "11K2F3E");
            DBFWriteIntegerAttribute(dbf, r, 8, r % 500);
            DBFWriteStringAttribute(dbf, r, 9, "FB2");
            DBFWriteStringAttribute(dbf, r, 10, "PP");
            // r stays below 100,000, so the call signs KA00000–KA99999 are all distinct.
            std::snprintf(text, sizeof text, "KA%05d", r % 100000);
            DBFWriteStringAttribute(dbf, r, 11, text);
            std::snprintf(text, sizeof text, "%010d", r);
            DBFWriteStringAttribute(dbf, r, 12, text);
            DBFWriteStringAttribute(dbf, r, 13, "Springfield");
            DBFWriteStringAttribute(dbf, r, 14, "MA");
            DBFWriteStringAttribute(dbf, r, 15, "Hampden");
            DBFWriteStringAttribute(dbf, r, 16, "42-06-00N");
            DBFWriteStringAttribute(dbf, r, 17, "072-35-00W");
        }
        DBFClose(dbf);
        return f;
    }();
    return file;
}

// Undo of a conversion that added 100,000 records to a fresh database, the
// grid shown again included; the step's making is counted apart.
void BM_UndoConversion(benchmark::State &state)
{
    // Building the file before the loop keeps a first-run build out of every iteration.
    probeFile();
    double finish = 0;
    double bytes = 0;
    for (auto _ : state) {
        // Each iteration gets a fresh program and store, so no undo history or imported rows carry
        // over.
        UndoProgram b(10);
        b.prompts.file = probeFile();
        // The copy replaces the 2,000-station database that the constructor filled. The checks
        // below expect the template's single record plus 100,000 after the import, and only that
        // record after the undo.
        copyStoreFile(b.program.preferences().InstallPath + QStringLiteral("template.mdb"), b.database);
        UndoProgram::open(b.program.stores().frequencySource, b.database);
        DatabaseImport importer(b.program.stores(), b.program.window, b.program.profile(),
                                b.program.preferences(), b.program.options(), b.program.prompts(),
                                b.program.run());
        if (!importer.importEntry(DatabaseImport::Entry::Probe) ||
            b.program.stores().frequencySource.Recordset().RecordCount() != conversionRecords + 1)
            state.SkipWithError("the conversion did not add every record");
        Clock::time_point start = Clock::now();
        b.program.history.finishStep(QStringLiteral("Import of %1 Records"));
        // The slowest finishStep over the iterations is reported.
        finish = std::max(finish, millisecondsSince(start));
        // The history's size after keeping the step is reported as step_MB.
        bytes = double(b.program.history.size());
        start = Clock::now();
        if (!b.program.history.undo() || b.program.stores().frequencySource.Recordset().RecordCount() != 1)
            state.SkipWithError("the conversion was not undone");
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    state.counters["finish_step_ms"] = finish;
    state.counters["step_MB"] = bytes / (1024 * 1024);
}
BENCHMARK(BM_UndoConversion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
