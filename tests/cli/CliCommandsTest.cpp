/*
 * Runs the dialoom-cli program through CliHome and checks the exit code, stdout and stderr of each
 * CliResult. Exit 0 means done, 2 means a command line that cannot be understood, and 1 means a
 * refusal or failure with the reason on stderr. The tests cover help, usage mistakes, refusals
 * that leave the data directory unchanged, and searches printed as a table and as CSV. They also
 * cover import and export, filling a bank, stopping a fill with SIGINT, profile checks, and
 * linking no widgets library. Relative names given to the program refer to files made with
 * home.path.
 */
#include "cli/CliHome.h"
#include "import/DbfTable.h"
#include "programming/ChannelMapFile.h"
#include "store/FrequencyDatabase.h"
#include "store/StationStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString cli = QStringLiteral("dialoom-cli");

// The stations most tests search: Dallas, Austin and Fort Worth.
const QList<Station> texasStations{
    {.frequency = "154.4300",
     .name = "Sheriff Dispatch",
     .city = "Dallas",
     .state = "TX",
     .service = "PP",
     .latitude = "32.78",
     .longitude = "-96.80"},
    {.frequency = "155.4750",
     .name = "Highway Patrol",
     .city = "Austin",
     .state = "TX",
     .service = "PP",
     .latitude = "30.27",
     .longitude = "-97.74"},
    {.frequency = "162.5500",
     .name = "Weather Radio",
     .city = "Dallas",
     .state = "TX",
     .service = "WX",
     .latitude = "32.90",
     .longitude = "-97.00"},
    {.frequency = "453.2000",
     .name = "Fire Main",
     .city = "Fort Worth",
     .state = "TX",
     .service = "PF",
     .latitude = "32.75",
     .longitude = "-97.33"},
    {.frequency = "121.9500", .name = "Ground Control", .city = "Dallas", .state = "TX", .service = "AV"},
};

// A column of the aligned table, cut where its header starts.
QStringList tableColumn(const QStringList &lines, const QString &header, const QString &next)
{
    // With no output there is no header line to take positions from, so the result is empty.
    QStringList cells;
    if (lines.isEmpty())
        return cells;
    // Positions come from the first line only. With DBA_Name starting at column 20 and City at 45,
    // each later line gives characters 20 to 44, trimmed, so the table must be aligned.
    const qsizetype from = lines.first().indexOf(header);
    const qsizetype to = lines.first().indexOf(next);
    for (const QString &line : lines.mid(1))
        cells << line.mid(from, to - from).trimmed();
    return cells;
}

// A CSV file's rows after its header, each cut at its commas (the values used here hold none).
QList<QStringList> csvRows(const QByteArray &text)
{
    QList<QStringList> rows;
    // Lines are split at CR LF first. A single piece means the text used bare LF, so it is split
    // again. Empty lines are dropped, and the first line, the header, is left out.
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() == 1)
        lines = lines.first().split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1))
        rows << line.split(u',');
    return rows;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so comparing against it fails instead of
    // stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An empty map of the delivered PRO2032's 200 channels.
void writeEmptyMap(const QString &path)
{
    // 200 default channels is the count check-profile reports for the PRO2032; with 10 banks that
    // is 20 a bank.
    writeChannelMap(path, QList<MapChannel>(200));
}

} // namespace

TEST(CliUsage, HelpAndVersionGoToStdout)
{
    CliHome home;
    const struct
    {
        QStringList arguments;
        QString shows;
    } cases[] = {
        {{"--help"}, "check-profile"},
        {{"help"}, "download"},
        {{"help", "fill"}, "Usage: dialoom-cli fill [options] MAP.map"},
        {{"fill", "--help"}, "--fill-banks"},
        {{"download", "-h"}, "--dry-run"},
        {{"--version"}, "dialoom-cli 0.1"},
    };
    for (const auto &c : cases) {
        // Help is asked for as an option, as help COMMAND, and as COMMAND --help or -h. Each must
        // exit 0 and write only to stdout.
        const CliResult r = home.run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.outText().contains(c.shows)) << r.outText().toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
    }
}

// Nothing is started for a command line that does not say what to do: not
// even the data directory is made.
TEST(CliUsage, WrongUsageExitsWith2AndNamesTheMistake)
{
    CliHome home;
    const struct
    {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{}, "Usage: dialoom-cli COMMAND"},
        {{"frobnicate"}, "no command \"frobnicate\""},
        {{"help", "frobnicate"}, "no command \"frobnicate\""},
        {{"import", "a.csv"}, "--into DATABASE.mdb is missing."},
        {{"import", "a.dbf", "--into", "b.mdb"}, "--format"},
        {{"import", "a.csv", "--into", "b.mdb", "--format", "xml"}, "Unknown format \"xml\""},
        {{"export"}, "FILE missing."},
        {{"export", "a.txt"}, "Export a channel map (.map) or a frequency database (.mdb)."},
        {{"export", "a.mdb", "--bank", "2"}, "--bank is for a channel map."},
        {{"search", "a.mdb", "--frequency", "150", "--name", "x"},
         "Give one search, not --frequency and --name."},
        {{"search", "a.mdb", "--frequency", "150-"}, "--frequency takes a frequency or a range"},
        {{"search", "a.mdb", "--near", "32,-97"}, "--near and --radius go together."},
        {{"search", "a.mdb", "--name", "x", "--field", "Zip"}, "--field is one of"},
        {{"search", "a.mdb", "b.mdb"}, "Unexpected argument \"b.mdb\"."},
        {{"search", "a.mdb", "b\n\x1b[2J.mdb"}, "Unexpected argument \"b\\n\\x1B[2J.mdb\"."},
        {{"search", "a.mdb", "--colour"}, "Unknown option 'colour'."},
        {{"fill", "a.map", "--from", "b.mdb"}, "--bank N is missing."},
        {{"fill", "a.map", "--bank", "1"}, "--from DATABASE.mdb is missing."},
        {{"fill", "a.map", "--bank", "1", "--from", "b.mdb", "--count", "2", "--fill-banks"},
         "--count and --fill-banks cannot be given together."},
        {{"download", "a.map", "--bank", "0"}, "--bank takes a whole number from 1 up, not \"0\"."},
        {{"download", "a.map", "--bank", "1", "--all"}, "--bank and --all cannot be given together."},
        {{"download", "a.map", "--dry-run", "--port", "/dev/null"}, "A dry run uses no port."},
        {{"create", "a.txt"}, "Create NAME.map or NAME.mdb."},
    };
    // Control characters in an argument come back escaped as \n and \x1B in the message rather
    // than raw.
    for (const auto &c : cases) {
        const CliResult r = home.run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains(c.says)) << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.outText().toStdString();
    }
    EXPECT_FALSE(QDir(home.dataDirectory()).exists());
}

// Each refusal is the window's own message; nothing in the data directory changes.
TEST(CliFailures, RefusalsExitWith1AndSayWhy)
{
    CliHome home;
    createStationStore(home.path("stations.mdb"), texasStations);
    writeEmptyMap(home.path("home.map"));
    ASSERT_EQ(home.run({"check-profile", "PRO2032"}).exitCode, 0); // seeds the data directory
    const QString defaultDatabase = home.dataDirectory() + "default.mdb";
    const QString defaultMap = home.dataDirectory() + "default.map";
    // This is the state after seeding. The comparison at the end shows that no refused command
    // added, removed or changed a file here.
    const QMap<QString, QByteArray> before = filesUnder(home.dataDirectory());

    const struct
    {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{"import", home.path("stations.mdb"), "--into", defaultDatabase},
         FrequencyDatabase::reservedOpenMessage()},
        {{"fill", defaultMap, "--bank", "1", "--from", "stations.mdb"},
         "You cannot open the template or Default Channel Maps. These are reserved for internal use."},
        {{"export", defaultMap}, "You cannot open the template or Default Channel Maps."},
        {{"export", "home.map", "-o", defaultMap}, "A CSV file cannot be written over a frequency database"},
        {{"export", "stations.mdb", "-o", home.dataDirectory() + "Stations.MDB"},
         "Choose a name ending in .csv."},
        {{"create", "Default.map"}, "You cannot create a Channel Map called template or Default."},
        {{"search", "missing.mdb"}, FrequencyDatabase::openErrorQuestion() + " No (no terminal to ask"},
        {{"search", "stations.mdb", "--service", "ZZ"}, "There is no radio service with the code \"ZZ\"."},
        {{"search", "stations.mdb", "--near", "95,0", "--radius", "5km"}, "latitude"},
        {{"export", "home.map", "--bank", "11"}, "The scanner PRO2032 has 10 banks."},
        {{"download", "home.map", "--bank", "11", "--dry-run"},
         "There are not this many banks in your scanner."},
        {{"download", "home.map", "--channel", "201", "--dry-run"}, "The map has 200 channels."},
        {{"download", "home.map", "--scanner", "PRO99", "--dry-run"},
         "There is no profile of the scanner PRO99"},
        {{"check-profile", "PRO99"}, "There is no profile"},
    };
    // Matching is by substring and ignores case, because several expectations are only part of a
    // longer message.
    for (const auto &c : cases) {
        const CliResult r = home.run(c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains(c.says, Qt::CaseInsensitive))
            << c.arguments.join(' ').toStdString() << ": " << r.errText().toStdString();
    }
    EXPECT_TRUE(filesUnder(home.dataDirectory()) == before);
}

TEST(CliStations, SearchesPrintTheStationsTheDialogsFind)
{
    CliHome home;
    createStationStore(home.path("stations.mdb"), texasStations);
    const struct
    {
        QStringList search;
        QStringList names;
    } cases[] = {
        {{}, {"Sheriff Dispatch", "Highway Patrol", "Weather Radio", "Fire Main", "Ground Control"}},
        {{"--frequency", "150-160"}, {"Sheriff Dispatch", "Highway Patrol"}},
        {{"--frequency", "162.55"}, {"Weather Radio"}},
        {{"--name", "fire"}, {"Fire Main"}},
        {{"--name", "dallas", "--field", "city"}, {"Sheriff Dispatch", "Weather Radio", "Ground Control"}},
        {{"--service", "PP"}, {"Sheriff Dispatch", "Highway Patrol"}},
        // Nearest first; Fort Worth is 50 km away.
        {{"--near", "32.9,-97.0", "--radius", "30km"}, {"Weather Radio", "Sheriff Dispatch"}},
        {{"--near", "32.9,-97.0", "--radius", "25mi"}, {"Weather Radio", "Sheriff Dispatch", "Fire Main"}},
        {{"--frequency", "800-900"}, {}},
    };
    // Each search runs twice, once as the aligned table and once with --csv. Both must give the
    // same names in the same order, and the last case checks that no rows come back.
    for (const auto &c : cases) {
        const QString what = c.search.join(' ');
        const CliResult table = home.run(QStringList{"search", "stations.mdb"} + c.search);
        ASSERT_EQ(table.exitCode, 0) << what.toStdString() << ": " << table.errText().toStdString();
        EXPECT_EQ(tableColumn(table.outLines(), "DBA_Name", "City"), c.names) << what.toStdString();

        const CliResult csv = home.run(QStringList{"search", "stations.mdb", "--csv"} + c.search);
        ASSERT_EQ(csv.exitCode, 0) << what.toStdString();
        QStringList names;
        // The name is the third CSV column, after Frequency and Callsign, as the header check
        // below confirms.
        for (const QStringList &row : csvRows(csv.out))
            names << row.value(2);
        EXPECT_EQ(names, c.names) << what.toStdString();
        EXPECT_TRUE(csv.out.startsWith("Frequency,Callsign,DBA_Name,")) << csv.outText().toStdString();
    }
}

TEST(CliStations, ImportedStationsComeBackOutInTheExport)
{
    CliHome home;
    const CliResult created = home.run({"create", "stations.mdb"});
    ASSERT_EQ(created.exitCode, 0) << created.errText().toStdString();
    // create puts the database in the data directory and prints its full path, which the imports
    // below use as their target.
    const QString database = created.outText().trimmed();
    EXPECT_EQ(database, home.dataDirectory() + "stations.mdb");

    QFile csv(home.path("list.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Frequency,DBA_Name,City,State,Radio_Stat\r\n"
              "154.4300,Sheriff Dispatch,Dallas,TX,PP\r\n"
              "453.2000,Fire Main,Fort Worth,TX,PF\r\n");
    csv.close();
    const CliResult imported = home.run({"import", "list.csv", "--into", database});
    EXPECT_EQ(imported.exitCode, 0) << imported.errText().toStdString();

    // One DBF row in the probe layout is converted with --format probe; only its name, Police
    // Dispatch, is checked in the export.
    DbfTable probe = probeTable();
    probe.rows = {rowWith(18, {{1, 460.025}, {3, "N"}, {4, "Police Dispatch"}, {10, "PP"}, {13, "Plano"}})};
    probe.write(home.path("probe.dbf"));
    const CliResult converted = home.run({"import", "probe.dbf", "--format", "probe", "--into", database});
    EXPECT_EQ(converted.exitCode, 0) << converted.errText().toStdString();

    // Stdout and -o give the same bytes.
    const CliResult toStdout = home.run({"export", database});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.errText().toStdString();
    const CliResult toFile = home.run({"export", database, "-o", "out.csv"});
    ASSERT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(readFile(home.path("out.csv")), toStdout.out);
    auto stationNames = [](const QByteArray &csv) {
        QStringList names;
        for (const QStringList &row : csvRows(csv))
            if (!row.value(0).isEmpty()) // the new database's blank records
                names << row.value(2);
        return names;
    };
    // Stations come out in the order they were imported: the two CSV rows, then the converted DBF
    // row.
    EXPECT_EQ(stationNames(toStdout.out), (QStringList{"Sheriff Dispatch", "Fire Main", "Police Dispatch"}));

    // A row that cannot be imported is named; the others go in.
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The third line has an empty Frequency field.
    csv.write("Frequency,DBA_Name\r\n155.4750,Highway Patrol\r\n,No Frequency\r\n");
    csv.close();
    const CliResult partly = home.run({"import", "list.csv", "--into", database});
    EXPECT_EQ(partly.exitCode, 0);
    EXPECT_TRUE(partly.errText().contains("Line 3: The row has no frequency."))
        << partly.errText().toStdString();
    // Only Highway Patrol is added to the earlier three.
    EXPECT_EQ(stationNames(home.run({"export", database}).out),
              (QStringList{"Sheriff Dispatch", "Fire Main", "Police Dispatch", "Highway Patrol"}));
}

TEST(CliFill, FillsABankFromTheSearchResult)
{
    const struct
    {
        QStringList options;
        QStringList locations;
        QStringList names;
    } cases[] = {
        {{"--count", "2"}, {"21", "22"}, {"Sheriff Dispatch", "Highway Patrol"}},
        {{}, {"21", "22", "23", "24"}, {"Sheriff Dispatch", "Highway Patrol", "Weather Radio", "Fire Main"}},
    };
    // Each case gets a fresh home, so the second fill does not meet the channels of the first.
    for (const auto &c : cases) {
        CliHome home;
        createStationStore(home.path("stations.mdb"), texasStations);
        writeEmptyMap(home.path("home.map"));
        // With 20-channel banks, bank 2 starts at location 21. The 150-460 range takes four of the
        // five stations in database order, leaving out Ground Control at 121.95. --count 2 stops
        // after the first two.
        const CliResult fill = home.run(QStringList{"fill", "home.map", "--bank", "2", "--from",
                                                    "stations.mdb", "--frequency", "150-460"} +
                                        c.options);
        EXPECT_EQ(fill.exitCode, 0) << fill.errText().toStdString();
        const CliResult exported = home.run({"export", "home.map"});
        ASSERT_EQ(exported.exitCode, 0);
        QStringList locations, names;
        // The map export gives location, then name, and lists only the filled channels.
        for (const QStringList &row : csvRows(exported.out)) {
            locations << row.value(0);
            names << row.value(1);
        }
        EXPECT_EQ(locations, c.locations);
        EXPECT_EQ(names, c.names);
    }
}

// Ctrl+C stops the walk the way Esc does: after the current record, with
// every channel written so far kept, in order.
TEST(CliFill, CtrlCKeepsWhatWasWritten)
{
    CliHome home;
    QList<Station> many;
    // 200 stations 12.5 kHz apart, from 150.0000 up to 152.4875. All fall inside the 100-200
    // search and are named Station 1 to Station 200 in that order.
    for (int i = 0; i < 200; ++i)
        many.push_back({.frequency = QString::number(150.0 + i * 0.0125, 'f', 4),
                        .name = QStringLiteral("Station %1").arg(i + 1)});
    createStationStore(home.path("stations.mdb"), many);
    writeEmptyMap(home.path("home.map"));
    // Each look at events takes a while, so that the walk is still going when Ctrl+C comes.
    home.environment.insert("DIALOOM_CLI_EVENT_DELAY_MS", "20");

    bool sent = false;
    QElapsedTimer sinceFound;
    const CliResult fill = home.run({"fill", "home.map", "--bank", "1", "--from", "stations.mdb",
                                     "--frequency", "100-200", "--fill-banks"},
                                    [&](QProcess &process, const QByteArray &err) {
                                        // Waits for Records Found on stderr and starts the timer
                                        // the first time it appears. SIGINT is sent once, on the
                                        // first call at least 400 ms later.
                                        if (!err.contains("Records Found") || sent)
                                            return;
                                        if (!sinceFound.isValid())
                                            sinceFound.start();
                                        if (sinceFound.elapsed() >= 400) {
                                            ::kill(pid_t(process.processId()), SIGINT);
                                            sent = true;
                                        }
                                    });
    // If the fill ended before the 400 ms passed, no signal went out and the checks below would
    // prove nothing.
    ASSERT_TRUE(sent);
    EXPECT_EQ(fill.exitCode, 1);
    EXPECT_TRUE(fill.errText().contains("Stopped by Ctrl+C: the channels written before it are kept."))
        << fill.errText().toStdString();

    const CliResult exported = home.run({"export", "home.map"});
    ASSERT_EQ(exported.exitCode, 0);
    // With --fill-banks the walk starts at location 1 and runs past bank 1. So the kept rows must
    // be locations 1 to n holding Station 1 to Station n, with n from 1 to 199.
    const QList<QStringList> rows = csvRows(exported.out);
    EXPECT_GT(rows.size(), 0);
    EXPECT_LT(rows.size(), 200);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value(0), QString::number(i + 1));
        EXPECT_EQ(rows[i].value(1), QStringLiteral("Station %1").arg(i + 1));
    }
}

TEST(CliProfile, ReadsAProfileAsStartUpDoes)
{
    CliHome home;
    // Checking the delivered model also leaves PRO2032.dat in the data directory, and the broken
    // copies below start from it.
    const CliResult delivered = home.run({"check-profile", "PRO2032"});
    ASSERT_EQ(delivered.exitCode, 0) << delivered.errText().toStdString();
    EXPECT_TRUE(delivered.outLines().contains("Banks: 10, channels: 200"))
        << delivered.outText().toStdString();
    EXPECT_TRUE(delivered.outLines().contains("Port: parallel port at 888, delay factor 100"));
    EXPECT_TRUE(delivered.err.isEmpty()) << delivered.errText().toStdString();

    const QByteArray good = readFile(home.dataDirectory() + "PRO2032.dat");
    // The line ending is taken from the delivered file, so the searched text matches it either
    // way.
    const QByteArray eol = good.contains("\r\n") ? "\r\n" : "\n";
    const struct
    {
        QByteArray from, to;
        QString says;
    } broken[] = {
        {"Enter Channel" + eol + "PGM" + eol, "Enter Channel" + eol + "PGMX" + eol,
         "PGMX in your channel sequence cannot be found"},
        {"[Keyboard Map Section]", "[Keyboard Map Sektion]", "Keyboard Map"},
    };
    for (const auto &b : broken) {
        QByteArray text = good;
        ASSERT_TRUE(text.contains(b.from)) << b.from.constData();
        // Only the first match is replaced, so each copy differs from the delivered profile in one
        // place.
        text.replace(text.indexOf(b.from), b.from.size(), b.to);
        QDir().mkpath(home.path("mine"));
        QFile file(home.path("mine/MINE.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // Given a path instead of a model name, check-profile reads that file. A bad profile exits
        // 1 and writes nothing to stdout.
        const CliResult r = home.run({"check-profile", "mine/MINE.dat"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errText().contains(b.says)) << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(CliBuild, LinksNoWidgets)
{
    // The program's path comes from DIALOOM_CLI. A dynamically linked binary names the shared
    // libraries it needs, so libQt6Widgets must not appear in its bytes.
    const QByteArray program = readFile(QStringLiteral(DIALOOM_CLI));
    ASSERT_FALSE(program.isEmpty());
    EXPECT_FALSE(program.contains("libQt6Widgets"));
}
