/*
 * Tests the place functions that SqlFunctions registers on a connection. distance_km takes a
 * station's stored latitude and longitude texts plus a reference point in decimal degrees.
 * degrees_north and degrees_east read coordinate texts into signed degrees. Connection opens an
 * in-memory database, registers the functions, and reads the first column of a single SELECT as an
 * optional double, so a SQL NULL comes back as nullopt. Each test feeds a table of cases through
 * that helper.
 */
#include "db/SqlFunctions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace {

// A connection with the store's functions; one value of one SELECT at a time.
struct Connection
{
    sqlite3 *db = nullptr;
    Connection()
    {
        // gtest does not allow a fatal ASSERT in a constructor, so a failed open is only recorded
        // and the test goes on.
        EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Registration must follow the open and come before any prepare, or prepare fails on the
        // unknown function names.
        SqlFunctions::registerOn(db);
    }
    // sqlite3_close accepts a null handle as a no-op, so this runs even when the open failed.
    ~Connection() { sqlite3_close(db); }

    // The value as a number, nothing for null.
    std::optional<double> value(const std::string &sql)
    {
        sqlite3_stmt *query = nullptr;
        // A length of -1 makes the engine read up to the terminating NUL. On failure, the message
        // carries the engine's error and the SQL.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db) << " in " << sql;
        // A failed prepare leaves the statement null, and returning here keeps step and finalize
        // away from it.
        if (!query)
            return std::nullopt;
        // Only the first row is read, and only its first column.
        EXPECT_EQ(sqlite3_step(query), SQLITE_ROW) << sql;
        std::optional<double> result;
        // sqlite3_column_double gives 0.0 for a NULL, so the type is checked first to keep null
        // apart from a real zero.
        if (sqlite3_column_type(query, 0) != SQLITE_NULL)
            result = sqlite3_column_double(query, 0);
        // Each call finalizes its own statement, so calls are independent of one another.
        sqlite3_finalize(query);
        return result;
    }
};

// distance_km reads the stored texts and gives great-circle km on the mean
// Earth sphere; against published great-circle distances within 0.5 %.
TEST(SqlPlaceFunctions, DistanceBetweenStoredCoordinates)
{
    Connection c;
    // The stored texts come in several forms (degree-minute-second with a hemisphere letter,
    // signed decimal, bare degrees with a letter); the reference point is always decimal.
    const struct
    {
        const char *what;
        const char *latitude, *longitude;
        double lat0, lon0;
        double km;
    } cases[] = {
        {"London to Paris", "51-30-26.6 N", "0-7-40.1 W", 48.8566, 2.3522, 343.5},
        {"JFK to LAX", "40.6413", "-73.7781", 33.9416, -118.4085, 3983.0},
        {"JFK to LAX, as station lists write it", "40-38-29N", "073-46-41W", 33.9416, -118.4085, 3983.0},
        {"antipodes", "40 S", "106 E", 40.0, -74.0, 20015.1},
        {"the same place", "32-45-11.88N", "97-19-59.16W", 32.7533, -97.3331, 0.0},
    };
    for (const auto &k : cases) {
        // std::to_string prints six decimals, so 48.8566 goes into the SQL as 48.856600, which is
        // exact enough for these points.
        const std::string sql = std::string("SELECT distance_km('") + k.latitude + "', '" + k.longitude +
                                "', " + std::to_string(k.lat0) + ", " + std::to_string(k.lon0) + ")";
        const auto km = c.value(sql);
        ASSERT_TRUE(km) << k.what;
        // The margin is 0.5 % of the expected distance, with a 0.01 km floor so the zero-distance
        // case still has some room. For example, 343.5 km allows ±1.7175 km.
        EXPECT_NEAR(*km, k.km, std::max(0.01, k.km * 0.005)) << k.what;
    }
}

// Text that is no coordinate, and null, give null: such a station is at no
// distance, so no radius takes it in.
TEST(SqlPlaceFunctions, UnreadableCoordinatesGiveNull)
{
    Connection c;
    // A nullopt value means the SQL must give NULL. The expected numbers are built the same way
    // the texts read, as degrees + minutes/60 + seconds/3600.
    const struct
    {
        const char *sql;
        std::optional<double> value;
    } cases[] = {
        {"SELECT degrees_north('32-45-12.5 N')", 32.0 + 45.0 / 60 + 12.5 / 3600},
        {"SELECT degrees_north('32-45-12 S')", -(32.0 + 45.0 / 60 + 12.0 / 3600)},
        {"SELECT degrees_east('097-19-59W')", -(97.0 + 19.0 / 60 + 59.0 / 3600)},
        {"SELECT degrees_east('97 19 59 E')", 97.0 + 19.0 / 60 + 59.0 / 3600},
        {"SELECT degrees_north(' 32\u00B045''N')", 32.75},
        {"SELECT degrees_north('95-00-00N')", std::nullopt},
        {"SELECT degrees_north('97 19 59 W')", std::nullopt},
        {"SELECT degrees_east('32-45-12 N')", std::nullopt},
        {"SELECT degrees_north('abc')", std::nullopt},
        {"SELECT degrees_north('')", std::nullopt},
        {"SELECT degrees_north(NULL)", std::nullopt},
        {"SELECT degrees_north(12)", 12.0},
        {"SELECT distance_km('abc', '97W', 32, -97)", std::nullopt},
        {"SELECT distance_km('32N', '', 32, -97)", std::nullopt},
        {"SELECT distance_km(NULL, '97W', 32, -97)", std::nullopt},
        {"SELECT distance_km('32N', '97W', NULL, -97)", std::nullopt},
        {"SELECT distance_km('32 E', '97 N', 32, -97)", std::nullopt},
        {"SELECT distance_km('32N', '97W', 32, -97)", 0.0},
    };
    for (const auto &k : cases) {
        const auto got = c.value(k.sql);
        // Presence is compared first, so a number where null is expected (or the reverse) fails
        // without any value comparison.
        EXPECT_EQ(got.has_value(), k.value.has_value()) << k.sql;
        if (got && k.value) {
            // The expected values are exact sums, for example 32 + 45/60 + 12.5/3600 ≈ 32.7534722,
            // so only rounding noise is allowed.
            EXPECT_NEAR(*got, *k.value, 1e-9) << k.sql;
        }
    }
}

} // namespace
