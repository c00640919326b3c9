// The search dialogs' searches on the generated million-station database:
// record source set, Refresh, and the exact count (last row and back), as a
// click on "Search" runs them. bench/compare.sh times the sqlite3 shell's
// SELECT count(*) with the same condition beside them.

#include "BenchPrompts.h"
#include "StationGenerator.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/FrequencySearch.h"
#include "store/NameSearch.h"
#include "store/NearSearch.h"
#include "store/SearchIndex.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program whose frequency data source shows the generated database.
struct SearchProgram
{
    QTemporaryDir dir;
    PortLog log;
    BenchPrompts prompts{BenchPrompts::Questions::AnswerOk};
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};

    SearchProgram()
    {
        program.stores().frequencySource.setDatabaseName(StationGenerator::stations());
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        program.stores().SearchField = QStringLiteral("DBA_Name");
        // The indexes are made once, at a file's first search; not timed here.
        SearchIndex::frequency(program.stores().frequencySource, QStringLiteral("DefaultTable"),
                               program.window, prompts);
        SearchIndex::text(program.stores().frequencySource, QStringLiteral("DefaultTable"),
                          QStringLiteral("DBA_Name"), program.window, prompts);
    }
};

void runSearch(benchmark::State &state, SearchProgram &b, StationSearch &search)
{
    for (auto _ : state) {
        if (!search.search() || b.prompts.messages) {
            state.SkipWithError("the search failed");
            return;
        }
    }
    state.counters["rows"] = b.program.stores().frequencySource.Recordset().RecordCount();
}

void frequencySearch(benchmark::State &state, int option, int box, const char *text)
{
    SearchProgram b;
    FrequencySearch search(b.program.stores(), b.program.window, b.program.preferences(),
                           b.program.prompts());
    search.chooseOption(option);
    search.setBoxText(box, QString::fromLatin1(text));
    runSearch(state, b, search);
}

// (1) "Frequencies that Match" 155.07
void BM_SearchMatch(benchmark::State &state)
{
    frequencySearch(state, FrequencySearch::Match, 1, "155.07");
}

// (2) "Frequencies Below" 100
void BM_SearchBelow(benchmark::State &state)
{
    frequencySearch(state, FrequencySearch::Below, 2, "100");
}

// (3) "Frequencies Above" 800
void BM_SearchAbove(benchmark::State &state)
{
    frequencySearch(state, FrequencySearch::Above, 3, "800");
}

// (4) "Frequencies Between" 150 and 160
void BM_SearchBetween(benchmark::State &state)
{
    SearchProgram b;
    FrequencySearch search(b.program.stores(), b.program.window, b.program.preferences(),
                           b.program.prompts());
    search.chooseOption(FrequencySearch::Between);
    search.setBoxText(4, QStringLiteral("150"));
    search.setBoxText(5, QStringLiteral("160"));
    runSearch(state, b, search);
}

void nameSearch(benchmark::State &state, int option, const char *text)
{
    SearchProgram b;
    NameSearch search(b.program.stores(), b.program.window, b.program.preferences(), b.program.prompts());
    search.chooseOption(option);
    search.setSearchString(QString::fromLatin1(text));
    runSearch(state, b, search);
}

// "Near a Location": within 50 km of 37-30-00N 095-00-00W, nearest first
void BM_SearchNear(benchmark::State &state)
{
    SearchProgram b;
    NearSearch search(b.program.stores(), b.program.window, b.program.preferences(), b.program.options(),
                      b.program.prompts());
    search.setLatitudeText(QStringLiteral("37-30-00N"));
    search.setLongitudeText(QStringLiteral("095-00-00W"));
    search.setRadiusText(QStringLiteral("50"));
    search.setUnit(NearSearch::Unit::Km);
    runSearch(state, b, search);
}

// DBA_Name contains "Police"
void BM_SearchNameContains(benchmark::State &state)
{
    nameSearch(state, NameSearch::Contains, "Police");
}

// DBA_Name starts with "Oak"
void BM_SearchNameStartsWith(benchmark::State &state)
{
    nameSearch(state, NameSearch::StartsWith, "Oak");
}

// DBA_Name matches "Oakville Fire Dept" exactly
void BM_SearchNameExactly(benchmark::State &state)
{
    nameSearch(state, NameSearch::Exactly, "Oakville Fire Dept");
}

} // namespace

BENCHMARK(BM_SearchMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchBelow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchAbove)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchBetween)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchNameContains)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchNear)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchNameStartsWith)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchNameExactly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
