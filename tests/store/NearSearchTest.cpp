/*
 * Checks NearSearch. It reads latitude, longitude and radius text, filters the station store on
 * the frequency source down to the stations within the radius, nearest first, and sets the grid
 * caption and count text. The fixture NearSearching writes a store from placedStations, opens it
 * on the frequency source, and gives type() to fill the four inputs before each search(). Other
 * tests check the last location remembered in options for a later Program, and the NearPlot that a
 * search builds. The plot's rings, its bearing and distance points, and click picking must all
 * follow the grid's current result.
 */
#include "store/NearSearch.h"
#include "StationStore.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Stations around 32.7533 N, 97.3331 W, each at a known distance, and some
// whose place cannot be read.
QList<Station> placedStations()
{
    // Every station shares one frequency; only the callsign and place vary.
    const auto at = [](const char *callsign, const char *latitude, const char *longitude) {
        return Station{
            .frequency = "155.0", .callsign = callsign, .latitude = latitude, .longitude = longitude};
    };
    // Twelve records: readable places in decimal and in degrees-minutes-seconds with hemisphere
    // letters, and unreadable ones (blank, text, a latitude beyond 90, swapped hemisphere letters,
    // a non-numeric longitude) that must never match.
    return {
        at("DALLAS", "32.7767", "-96.7970"),         // 50.19 km, bearing 87: in the band only
        at("W30", "32-45-11.88N", "097-39-14.4W"),   // 30.01 km west
        at("S20", "32-34-23.88 N", "97 19 59.16 W"), // 20.02 km south
        at("NONE", "", ""),                          // no place at all
        at("TEXT", "abc", "-97.3331"),               //
        at("BEYOND", "95-00-00N", "-97.3331"),       // no latitude beyond 90
        at("EASTLAT", "32-45-12 E", "97-19-59 W"),   // hemispheres swapped
        at("NORTHLON", "32-45-12N", "97 19 59 N"),   //
        at("NOLON", "32.7533", "x"),                 //
        at("E24", "32.7533", "-97.0765"),            // 24.00 km east
        at("N10", "32.8433", "-97.3331"),            // 10.01 km north
        at("HERE", "32.7533 N", "97.3331 W"),        // the location itself
    };
}

// Members are built before the constructor body runs, so the NearSearch exists before the store
// file is written and opened.
struct NearSearching : TestProgram
{
    QString file = path("stations.mdb");
    NearSearch search{program.stores(), program.window, program.preferences(), program.options(),
                      program.prompts()};

    NearSearching()
    {
        createStationStore(file, placedStations());
        program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        program.stores().frequencySource.setDatabaseName(file);
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        // Set here so the searches can be checked to leave it at "DefaultTable".
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        // The caption starts as the file path, so a new caption from a search is visible.
        program.window.databaseGridCaption = file;
    }

    RecordSet &records() { return program.stores().frequencySource.Recordset(); }
    // Joins the Callsign of each record in record-set order, so the expected strings also encode
    // the nearest-first order.
    QString shown()
    {
        QStringList values;
        const int ordinal = records().fieldOrdinal(QStringLiteral("Callsign"));
        for (int i = 0; i < records().RecordCount(); ++i)
            values << records().valueAt(i, ordinal).toString();
        return values.join(',');
    }
    void type(const QString &latitude, const QString &longitude, const QString &radius, NearSearch::Unit unit)
    {
        search.setLatitudeText(latitude);
        search.setLongitudeText(longitude);
        search.setRadiusText(radius);
        search.setUnit(unit);
    }
};

using Unit = NearSearch::Unit;

// The engine finds exactly the stations within the radius, nearest first;
// a station whose place cannot be read never matches.
TEST(NearSearch, FindsTheStationsWithinTheRadiusNearestFirst)
{
    NearSearching t;
    // Traced by distance: at 25 km, HERE (0), N10 (10.01), S20 (20.02) and E24 (24.00) match, but
    // W30 at 30.01 does not. 25 miles (40.23 km) adds W30 but not DALLAS at 50.19. 6.2 miles is
    // 9.98 km, which misses N10 at 10.01, while 6.3 miles (10.14 km) takes it. The caption shows
    // the place in decimal degrees whatever form was typed, with "S" turned into a negative sign.
    const struct
    {
        const char *latitude, *longitude, *radius;
        Unit unit;
        const char *caption, *found, *count;
    } cases[] = {
        {"32.7533", "-97.3331", "25", Unit::Km, "Stations within 25 km of 32.7533, -97.3331",
         "HERE,N10,S20,E24", "4 Records Found"},
        // 25 miles are 40.23 km; the place typed as station lists write it
        {"32-45-11.88 N", "97 19 59.16 W", " 25 ", Unit::Miles,
         "Stations within 25 miles of 32.7533, -97.3331", "HERE,N10,S20,E24,W30", "5 Records Found"},
        {"32.7533", "-97.3331", "6.2", Unit::Miles, "Stations within 6.2 miles of 32.7533, -97.3331", "HERE",
         "1 Records Found"},
        {"32.7533", "-97.3331", "6.3", Unit::Miles, "Stations within 6.3 miles of 32.7533, -97.3331",
         "HERE,N10", "2 Records Found"},
        {"32.7533", "-97.3331", "1000", Unit::Km, "Stations within 1000 km of 32.7533, -97.3331",
         "HERE,N10,S20,E24,W30,DALLAS", "6 Records Found"},
        {"-32.7533", "97.3331", "1000", Unit::Km, "Stations within 1000 km of -32.7533, 97.3331", "",
         "No Matching Records Found"},
        // near a pole the latitude band stops at it
        {"89.99", "-97.3331", "6363", Unit::Km, "Stations within 6363 km of 89.9900, -97.3331", "N10,DALLAS",
         "2 Records Found"},
        {"89.99 S", "97.3331 W", "13650", Unit::Km, "Stations within 13650 km of -89.9900, -97.3331",
         "S20,HERE,E24,W30", "4 Records Found"},
    };
    // The same fixture serves every case, so each search starts from the previous case's result.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        t.type(c.latitude, c.longitude, c.radius, c.unit);
        ASSERT_TRUE(t.search.search());
        EXPECT_EQ(t.program.window.databaseGridCaption, c.caption);
        EXPECT_EQ(t.shown(), c.found);
        EXPECT_EQ(t.search.countText(), c.count);
        // A search leaves the remembered record source name unchanged.
        EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    }
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// A box that is not understood is named in a message; nothing is searched
// and nothing remembered.
TEST(NearSearch, RefusesWhatItCannotReadNamingTheBox)
{
    NearSearching t;
    // The three texts are matched exactly, including the examples they give.
    const QString latitude =
        "The Latitude box does not hold a latitude. Type degrees north as a decimal number "
        "(32.7533, or -32.7533 for south) or as degrees, minutes and seconds with N or S "
        "(32-45-12.5 N).";
    const QString longitude =
        "The Longitude box does not hold a longitude. Type degrees east as a decimal "
        "number (-97.3331 for west) or as degrees, minutes and seconds with E or W (97 19 "
        "59 W).";
    const QString radius = "The Radius box does not hold a distance. Type a number greater than 0.";
    // Refused inputs include a latitude over 90, W on a latitude, a longitude over 180, N on a
    // longitude, and radii of zero, negative, empty, non-numeric and "inf".
    const struct
    {
        const char *latitude, *longitude, *radius;
        const QString &message;
    } cases[] = {
        {"", "-97.3331", "25", latitude},           {"Fort Worth", "-97.3331", "25", latitude},
        {"95", "-97.3331", "25", latitude},         {"97 19 59 W", "-97.3331", "25", latitude},
        {"32.7533", "", "25", longitude},           {"32.7533", "181", "25", longitude},
        {"32.7533", "32-45-12 N", "25", longitude}, {"32.7533", "-97.3331", "0", radius},
        {"32.7533", "-97.3331", "-5", radius},      {"32.7533", "-97.3331", "", radius},
        {"32.7533", "-97.3331", "ten", radius},     {"32.7533", "-97.3331", "inf", radius},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " | " + c.longitude + " | " + c.radius);
        t.prompts.clear();
        t.type(c.latitude, c.longitude, c.radius, Unit::Km);
        EXPECT_FALSE(t.search.search());
        ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(t.prompts.messageBoxes()[0].text, c.message);
        EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Search Near a Location");
        // The source, its 12 records and the empty count text show that no search ran.
        EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), "DefaultTable");
        EXPECT_EQ(t.records().RecordCount(), 12);
        EXPECT_EQ(t.search.countText(), "");
    }
    // After refusals only, no latitude has been stored in the options.
    EXPECT_EQ(t.program.options().nearLatitude.get(), "");
}

// The last location searched is where the next run's dialog starts.
TEST(NearSearch, RemembersTheLastLocationForTheNextRun)
{
    NearSearching t;
    // A new search starts with a 25 km radius when nothing has been remembered.
    EXPECT_EQ(t.search.radiusText(), "25");
    EXPECT_EQ(t.search.unit(), Unit::Km);
    t.type("32-45-12 N", "97 19 59 W", "40", Unit::Miles);
    ASSERT_TRUE(t.search.search());

    // The second Program uses the same config path, so it reads the options the first search
    // stored.
    Program next{t.prompts, t.serial, t.parallel, t.clock, t.dir.filePath(QStringLiteral("config"))};
    NearSearch again(next.stores(), next.window, next.preferences(), next.options(), next.prompts());
    // The location comes back exactly as typed, in degrees-minutes-seconds and not in decimal
    // form.
    EXPECT_EQ(again.latitudeText(), "32-45-12 N");
    EXPECT_EQ(again.longitudeText(), "97 19 59 W");
    EXPECT_EQ(again.radiusText(), "40");
    EXPECT_EQ(again.unit(), Unit::Miles);
}

// The plot shows each station found by bearing and distance in the radius's
// unit; a click near a dot makes its station the grid's current record.
TEST(NearSearch, PlotPlacesTheStationsFoundAndPicksThemByClick)
{
    NearSearching t;
    t.type("32.7533", "-97.3331", "25", Unit::Miles);
    ASSERT_TRUE(t.search.search());
    ASSERT_EQ(t.shown(), "HERE,N10,S20,E24,W30");
    const NearPlot &plot = t.search.plot();
    EXPECT_TRUE(t.search.plotShowsResult());
    EXPECT_EQ(plot.radius(), 25.0);
    EXPECT_EQ(plot.unit(), "miles");
    // Rings for a 25-mile radius fall at 10 and 20.
    EXPECT_EQ(plot.rings(), (QList<double>{10, 20}));
    EXPECT_EQ(plot.ringLabel(10), "10 miles");
    const struct
    {
        int position;
        double bearing, miles;
    } expected[] = {{1, 0.0, 6.2184}, {2, 180.0, 12.4368}, {3, 89.9306, 14.9105}, {4, 270.0868, 18.6469}};
    // Points follow the result's order, so point 0 is HERE at distance zero.
    ASSERT_EQ(plot.points().size(), 5);
    EXPECT_EQ(plot.points()[0].position, 0);
    EXPECT_NEAR(plot.points()[0].distance, 0.0, 1e-9);
    for (const auto &e : expected) {
        const NearPlot::Point &p = plot.points()[e.position];
        EXPECT_EQ(p.position, e.position);
        EXPECT_NEAR(p.bearing, e.bearing, 1e-3) << e.position;
        EXPECT_NEAR(p.distance, e.miles, 1e-3) << e.position;
    }

    // Clicks given as miles east and north of the centre.
    const struct
    {
        double east, north;
        int picked;
    } clicks[] = {{0.2, 6.0, 1}, {0.0, -12.6, 2}, {14.8, 0.1, 3}, {-18.5, 0.0, 4}, {0.1, 0.1, 0}, {5, 5, -1}};
    for (const auto &c : clicks)
        EXPECT_EQ(plot.pick(c.east, c.north, 0.5), c.picked) << c.east << ", " << c.north;

    int notices = 0;
    // Counts the window's changed signals, so the test can check that showRecord notifies exactly
    // once.
    QObject::connect(&t.program.window, &MainWindowModel::changed, [&] { ++notices; });
    ASSERT_TRUE(t.search.showRecord(3));
    EXPECT_EQ(t.records().AbsolutePosition(), 3);
    EXPECT_EQ(notices, 1);
    // Index 5 is past the five points, so nothing is shown.
    EXPECT_FALSE(t.search.showRecord(5));

    // Another result in the grid: the dots no longer stand for its rows.
    t.program.stores().frequencySource.setRecordSource("DefaultTable");
    t.program.stores().frequencySource.Refresh();
    EXPECT_FALSE(t.search.plotShowsResult());
    EXPECT_FALSE(t.search.showRecord(1));

    ASSERT_TRUE(t.search.search());
    // A successful cancel leaves the plot empty and not tied to any result.
    ASSERT_TRUE(t.search.cancel());
    EXPECT_TRUE(t.search.plot().isEmpty());
    EXPECT_TRUE(t.search.plot().points().isEmpty());
    EXPECT_FALSE(t.search.plotShowsResult());
}

// Two to four rings at round distances, whatever the radius.
TEST(NearPlot, RingsAtRoundDistancesWithinTheRadius)
{
    // For example, 4 gives a step of 1 and four rings, 9.99 gives a step of 2 and four rings, and
    // 0.3 gives a step of 0.1. The third ring, 0.30000000000000004, is a multiple of 0.1 computed
    // in doubles.
    const struct
    {
        double radius;
        QList<double> rings;
    } cases[] = {
        {25, {10, 20}},
        {50, {20, 40}},
        {100, {50, 100}},
        {4, {1, 2, 3, 4}},
        {1, {0.5, 1}},
        {7, {2, 4, 6}},
        {0.3, {0.1, 0.2, 0.30000000000000004}},
        {20016, {5000, 10000, 15000, 20000}},
        {9.99, {2, 4, 6, 8}},
    };
    for (const auto &c : cases) {
        // Each radius gets a fresh fixture, so no state from earlier searches carries over.
        NearSearching t;
        t.type("32.7533", "-97.3331", QString::number(c.radius), Unit::Km);
        ASSERT_TRUE(t.search.search());
        EXPECT_EQ(t.search.plot().rings(), c.rings) << c.radius;
    }
}

} // namespace
