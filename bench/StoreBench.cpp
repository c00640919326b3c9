// Store benchmarks on a generated frequency database of a million stations.
// bench/compare.sh runs the same queries in the sqlite3 shell for comparison.

#include "StationGenerator.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using StationGenerator::stations;

void runSource(benchmark::State &state, const QString &recordSource)
{
    DataSource data;
    data.setDatabaseName(stations());
    // The frequency index is made once, at a file's first search or sort; not timed here.
    const QString table = QStringLiteral("DefaultTable"), frequency = QStringLiteral("Frequency");
    if (data.lacksIndex(table, frequency, DataSource::IndexKind::Value))
        data.makeIndex(table, frequency, DataSource::IndexKind::Value, [] {});
    data.setRecordSource(recordSource);
    data.Refresh();
    for (auto _ : state) {
        data.Refresh();
        RecordSet &rs = data.Recordset();
        if (rs.RecordCount() > 0)
            rs.MoveLast();
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.counters["rows"] = data.Recordset().RecordCount();
}

// (1) The whole table: Refresh, MoveLast, RecordCount.
void BM_WholeTable(benchmark::State &state)
{
    runSource(state, QStringLiteral("DefaultTable"));
}

// (2) "Frequencies Between" 150 and 160.
void BM_FrequenciesBetween(benchmark::State &state)
{
    runSource(state, QStringLiteral(
                         "SELECT DISTINCTROW * From DefaultTable WHERE (val([DefaultTable]![Frequency]) >= "
                         "150) and (val([DefaultTable]![Frequency]) <= 160);"));
}

// (3) The sort by frequency.
void BM_SortByFrequency(benchmark::State &state)
{
    runSource(state, QStringLiteral("SELECT * From DefaultTable Order by val(Frequency);"));
}

// (4) A grid page: 20 rows of all 22 fields at a random position.
void BM_ReadPage(benchmark::State &state)
{
    DataSource data;
    data.setDatabaseName(stations());
    data.setRecordSource(QStringLiteral("DefaultTable"));
    data.Refresh();
    RecordSet &rs = data.Recordset();
    std::mt19937 random(2);
    for (auto _ : state) {
        rs.setAbsolutePosition(int(random() % unsigned(rs.RecordCount() - 20)));
        for (int row = 0; row < 20; ++row) {
            for (int field = 0; field < rs.fieldCount(); ++field)
                benchmark::DoNotOptimize(rs.field(field));
            rs.MoveNext();
        }
    }
}

} // namespace

BENCHMARK(BM_WholeTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrequenciesBetween)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SortByFrequency)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadPage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
