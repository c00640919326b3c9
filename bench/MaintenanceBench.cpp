// "Remove Duplicates" on a million stations of which a tenth repeat the
// frequency of another: the record-by-record walk, asking nothing (every
// frequency is numeric) and never repainting. bench/compare-maintenance.sh
// runs the same deletion in the sqlite3 shell.

#include "BenchPrompts.h"
#include "StationGenerator.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/DatabaseMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int uniqueStations = 900000;

// The generated stations with frequencies made unique for the first 900,000
// and repeated, in a scattered order, by the last 100,000.
QString duplicatesSource()
{
    const QString &stations = StationGenerator::stations();
    const QString path = QFileInfo(stations).absolutePath() + QStringLiteral("/duplicates-1m.mdb");
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    copyStoreFile(stations, building);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(building).constData(), &db);
    const QByteArray sql =
        QStringLiteral("UPDATE DefaultTable SET Frequency = printf('%.4f', 25 + rowid * 0.001) "
                       "WHERE rowid <= %1; UPDATE DefaultTable SET Frequency = printf('%.4f', "
                       "25 + ((rowid * 7919) % %1 + 1) * 0.001) WHERE rowid > %1;")
            .arg(uniqueStations)
            .toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("cannot make the duplicates database: %s", error);
    sqlite3_close(db);
    QFile::rename(building, path);
    return path;
}

void BM_RemoveDuplicates(benchmark::State &state)
{
    const QString source = duplicatesSource();
    QTemporaryDir dir(QFileInfo(source).absolutePath() + QStringLiteral("/run-XXXXXX"));
    const QString copy = dir.filePath(QStringLiteral("stations.mdb"));
    PortLog log;
    BenchPrompts prompts(BenchPrompts::Questions::AnswerOk);
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.stores().frequencySource.Close();
        copyStoreFile(source, copy);
        program.stores().frequencySource.setDatabaseName(copy);
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        state.ResumeTiming();
        if (!DatabaseMaintenance(program.stores(), program.window, program.preferences(), program.prompts(),
                                 program.run())
                 .RemoveDuplicates() ||
            prompts.messages)
            state.SkipWithError("the walk failed or asked");
        left = program.stores().frequencySource.Recordset().RecordCount();
    }
    state.counters["left"] = left;
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

namespace {

// The part of the walk that is one query: the record set of the stations in
// frequency text order, as Remove Duplicates opens it.
void BM_DuplicatesRecordSet(benchmark::State &state)
{
    DataSource data;
    data.setDatabaseName(duplicatesSource());
    data.setRecordSource(QStringLiteral("SELECT * From DefaultTable Order by [Frequency];"));
    for (auto _ : state) {
        data.Refresh();
        benchmark::DoNotOptimize(data.Recordset().RecordCount());
    }
}
BENCHMARK(BM_DuplicatesRecordSet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
