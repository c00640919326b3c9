// The main window on a generated frequency database of a million stations:
// opening it until the first page of the grid is painted, jumping to the last
// row, sorting by frequency, and the process's peak memory. Runs offscreen.

#include "StationGenerator.h"

#include "app/Program.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "store/FrequencyDatabase.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

// Answers the file and table choosers of "Open a Frequency Database"; every
// other prompt is taken as seen.
class BenchPrompts : public UserPrompts
{
public:
    QString file;
    Answer messageBox(const Message &message) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return Answer::No;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
    QString chooseFile(const QString &, const QString &) override { return file; }
    QString chooseTable(const QStringList &tables) override { return tables.value(0); }
    void explainError(int) override {}
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
};

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The window with the delivered default map and a small database open.
struct WindowRig
{
    QTemporaryDir dir;
    BenchPrompts prompts;
    PortLog log;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    FrequencyDatabase database{program.stores(),      program.window,    program.profile(),
                               program.preferences(), program.options(), program.prompts()};
    std::unique_ptr<MainWindow> window;
    QTableView *grid = nullptr;
    QString small = dir.filePath(QStringLiteral("small.mdb"));

    WindowRig()
    {
        // The path gets a trailing slash, so program code that appends a file name to InstallPath
        // lands inside the temporary directory.
        program.preferences().InstallPath = dir.path() + QLatin1Char('/');
        // QFile::copy does not overwrite an existing file, but the temporary directory is new, so
        // the targets cannot exist yet.
        QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.mdb"), small);
        QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"),
                    dir.filePath(QStringLiteral("default.map")));
        program.stores().channelMapSource.setDatabaseName(dir.filePath(QStringLiteral("default.map")));
        program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().channelMapSource.Refresh();
        showSmall();
        window = std::make_unique<MainWindow>(program);
        program.window.InitGridControls(program.preferences().ScreenMode);
        program.window.InitPrevNextControls();
        window->show();
        // Lets the events queued by show() run, so the grid has its size and layout before the
        // first grab.
        QCoreApplication::processEvents();
        grid = window->findChild<QTableView *>(QStringLiteral("FrequencyDbase"));
    }

    // Points the frequency source back at the small copy and notifies the window. The benchmarks
    // call this outside the timed part so that each timed step starts from the same small table.
    void showSmall()
    {
        program.stores().frequencySource.setDatabaseName(small);
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        program.window.notify();
    }

    // openDatabase asks the prompts for a file, and chooseFile answers with the path set here. A
    // failure is only printed; the run goes on with whatever table the window shows.
    void openLarge()
    {
        prompts.file = StationGenerator::stations();
        if (!database.openDatabase())
            std::fprintf(stderr, "the database did not open\n");
    }

    // What the screen would show now.
    QPixmap paint()
    {
        // grab renders the grid into a pixmap, so the painting a user would see is part of the
        // measured time; DoNotOptimize keeps the result from being dropped as unused.
        QPixmap shot = grid->grab();
        benchmark::DoNotOptimize(shot);
        return shot;
    }

    QString cell(int row) { return grid->model()->index(row, 0).data().toString(); }
};

// Made on first use and ended before the application object.
std::unique_ptr<WindowRig> theRig;

// One rig serves all three benchmarks, so its state carries over between them; for example, the
// large database opened by the first benchmark is still open when the next one starts.
WindowRig &rig()
{
    if (!theRig)
        theRig = std::make_unique<WindowRig>();
    return *theRig;
}

void BM_OpenToFirstPage(benchmark::State &state)
{
    WindowRig &r = rig();
    // The generator's first call happens here, before the loop, outside any timed iteration.
    StationGenerator::stations();
    for (auto _ : state) {
        // Only openLarge and the paint after it are timed; resetting to the small table and
        // painting it are excluded.
        state.PauseTiming();
        r.showSmall();
        r.paint();
        state.ResumeTiming();
        r.openLarge();
        r.paint();
    }
    // Taken after the last iteration, so this counts the rows of the large database.
    state.counters["rows"] = r.grid->model()->rowCount();
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_JumpToLastRow(benchmark::State &state)
{
    WindowRig &r = rig();
    r.openLarge();
    RecordSet &rs = r.program.stores().frequencySource.Recordset();
    for (auto _ : state) {
        state.PauseTiming();
        // Each timed jump starts from the first record, which is drawn untimed beforehand.
        rs.MoveFirst();
        r.program.window.notify();
        r.paint();
        state.ResumeTiming();
        rs.MoveLast();
        r.program.window.notify();
        r.paint();
    }
    state.counters["current_row"] = r.grid->currentIndex().row();
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_SortByFrequency(benchmark::State &state)
{
    WindowRig &r = rig();
    r.openLarge();
    for (auto _ : state) {
        state.PauseTiming();
        // showAll runs before every timed sort, so each sort starts from the order showAll leaves.
        r.database.showAll();
        r.paint();
        state.ResumeTiming();
        r.database.sortBy(QStringLiteral("Frequency"));
        r.paint();
    }
    // With no rows, rowCount() - 1 is -1; index(-1, 0) is then invalid and cell() gives an empty
    // string.
    state.SetLabel(qPrintable(QStringLiteral("first ") + r.cell(0) + QStringLiteral(", last ") +
                              r.cell(r.grid->model()->rowCount() - 1)));
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_OpenToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SortByFrequency)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is made before benchmark::Initialize because the widgets need it; it also
    // removes the Qt options it recognises from argc and argv first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // MainWindow is a widget and must be destroyed while the QApplication still exists.
    theRig.reset();
    // ru_maxrss is the peak for the whole process, so this figure, like every peak_MB counter,
    // includes all the benchmarks run before it.
    std::printf("peak memory of the process: %.1f MB\n", peakMegabytes());
    return 0;
}
