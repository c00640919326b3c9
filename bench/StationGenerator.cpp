// The station generator of the benchmarks: records with the look of a
// licence listing, written straight through SQLite.

#include "StationGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

using StationGenerator::stationCount;

// The delivered layout, read from the source tree.
QByteArray stationTable()
{
    // The schema file is read whole and run as one SQL script; if it is missing, qFatal ends the
    // process before any database is made.
    QFile f(QStringLiteral(DIALOOM_STATION_SCHEMA));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", DIALOOM_STATION_SCHEMA);
    return f.readAll();
}

QString databasePath()
{
    // An unset or empty DIALOOM_BENCH_DB falls back to the shared path under the system temp
    // directory.
    const QByteArray configured = qgetenv("DIALOOM_BENCH_DB");
    return configured.isEmpty() ? QDir::tempPath() + QStringLiteral("/dialoom-bench/stations-1m.mdb")
                                : QString::fromLocal8Bit(configured);
}

// Gives -1 when the file will not open or the count query fails, for example when there is no file
// or no DefaultTable, so stations() regenerates in those cases too.
int stationsIn(const QString &path)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM DefaultTable", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    // sqlite3_open_v2 hands back a handle even when it fails, so the handle is closed on every
    // path.
    sqlite3_close(db);
    return count;
}

// Station records with the look of a licence listing: band plans, call signs,
// licensees named after towns, the states and the common service codes.
void generate(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A leftover short file is removed so that the schema script runs on an empty database and the
    // new rows are not added to old ones.
    QFile::remove(path);
    std::fprintf(stderr, "Generating %d stations in %s ...\n", stationCount, qPrintable(path));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(db, stationTable().constData(), nullptr, nullptr, nullptr);
    // All million inserts share one transaction; committed one by one, each insert would be its
    // own write to disk.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, County, State, Latitude, "
        "Longitude, Radio_Stat, Class_Stat, Mode, PLTone) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &insert, nullptr);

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
    struct Band
    {
        double low, high, step;
    };
    static const Band bands[] = {{30.0, 50.0, 0.02},     {150.8, 174.0, 0.0025}, {450.0, 470.0, 0.00625},
                                 {851.0, 869.0, 0.0125}, {118.0, 137.0, 0.025},  {162.4, 162.55, 0.025},
                                 {1240.0, 1300.0, 0.01}};
    static const int bandWeights[] = {10, 40, 30, 12, 5, 1, 2};

    // The fixed seed makes every generation produce the same records, so the timings and the
    // sqlite3 shell comparison always see the same data.
    std::mt19937 random(1);
    // The weights sum to 100, so each band's weight is its percentage: 40% of the stations fall in
    // 150.8–174.0, and 1% fall in 162.4–162.55.
    std::discrete_distribution<int> band(std::begin(bandWeights), std::end(bandWeights));
    // pick(n) gives a value from 0 to n-1.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    char text[96];
    const auto bindText = [&](int index, const char *value) {
        sqlite3_bind_text(insert, index, value, -1, SQLITE_TRANSIENT);
    };
    for (int i = 0; i < stationCount; ++i) {
        const Band &b = bands[band(random)];
        // This snaps to the band's step grid. For 150.8–174.0 at 0.0025 there are 23.2 / 0.0025 +
        // 1 = 9281 slots, so pick(9281) gives k from 0 to 9280 and a frequency of 150.8 +
        // 0.0025·k, up to 174.0.
        const double frequency = b.low + b.step * pick(int((b.high - b.low) / b.step) + 1);
        // Every 50th record is zero-padded to width 9, so 45.1200 is written as "0045.1200".
        std::snprintf(text, sizeof text, i % 50 == 0 ? "%09.4f" : "%.4f", frequency); // some leading zeroes
        bindText(1, text);
        // This gives K or W, three capital letters and one digit, for example "KQZD4".
        std::snprintf(text, sizeof text, "%c%c%c%c%d", "KW"[pick(2)], 'A' + pick(26), 'A' + pick(26),
                      'A' + pick(26), pick(10));
        bindText(2, text);
        char city[40];
        // The licensee is the city plus an agency, for example "Oakville Fire Dept", which is the
        // exact name that one search benchmark looks for.
        std::snprintf(city, sizeof city, "%s%s", parts[pick(16)], ends[pick(8)]);
        std::snprintf(text, sizeof text, "%s %s", city, agencies[pick(10)]);
        bindText(3, text);
        bindText(4, city);
        std::snprintf(text, sizeof text, "%s%s", parts[pick(16)], "s");
        bindText(5, text);
        bindText(6, states[pick(25)]);
        // Latitudes fall between 25 and 48 degrees north; longitudes fall between 70 and 119
        // degrees west.
        std::snprintf(text, sizeof text, "%02d-%02d-%02dN", 25 + pick(24), pick(60), pick(60));
        bindText(7, text);
        std::snprintf(text, sizeof text, "%03d-%02d-%02dW", 70 + pick(50), pick(60), pick(60));
        bindText(8, text);
        bindText(9, services[pick(12)]);
        bindText(10, pick(2) ? "FB2" : "MO");
        sqlite3_bind_int(insert, 11, pick(4));
        // About one record in three gets a tone from 67.0 to 246.0; the rest get NULL. Parameter
        // 12 is bound on both branches, so no value is carried over from the previous row.
        if (pick(3) == 0) {
            std::snprintf(text, sizeof text, "%.1f", 67.0 + pick(180));
            bindText(12, text);
        } else {
            sqlite3_bind_null(insert, 12);
        }
        // Resetting keeps the prepared statement for the next row; every parameter is bound again
        // in each pass.
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

const QString &StationGenerator::stations()
{
    // The static local runs this check, and any generation, once per process. A count of -1 or a
    // short count both lead to a rebuild.
    static const QString path = [] {
        const QString p = databasePath();
        if (stationsIn(p) != stationCount)
            generate(p);
        return p;
    }();
    return path;
}
