#include "base/Coordinates.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

TEST(Coordinates, ReadsTheWaysStationListsWriteThem)
{
    const struct
    {
        const char *text;
        std::optional<double> latitude;
        std::optional<double> longitude;
    } cases[] = {
        {"32.7533", 32.7533, 32.7533},
        {"-97.3331", std::nullopt, -97.3331},
        {" +45.5 ", 45.5, 45.5},
        {"32.7533 N", 32.7533, std::nullopt},
        {"32.7533 S", -32.7533, std::nullopt},
        {"97.3331 W", std::nullopt, -97.3331},
        {"97.3331E", std::nullopt, 97.3331},
        {"n32.5", 32.5, std::nullopt},
        {"W 97.25", std::nullopt, -97.25},
        {"32-45-12.5 N", 32.0 + 45.0 / 60 + 12.5 / 3600, std::nullopt},
        {"97 19 59 W", std::nullopt, -(97.0 + 19.0 / 60 + 59.0 / 3600)},
        {"32:45:36", 32.76, 32.76},
        {"32 45.6 N", 32.76, std::nullopt},
        {"32\u00B045'36\"N", 32.76, std::nullopt},
        {"40N", 40.0, std::nullopt},
        {"75W", std::nullopt, -75.0},
        {"90 S", -90.0, std::nullopt},
        {"180 E", std::nullopt, 180.0},
        {"90.0001", std::nullopt, 90.0001},
        {"180.0001", std::nullopt, std::nullopt},
        {"-32 S", std::nullopt, std::nullopt},
        {"32 60 00 N", std::nullopt, std::nullopt},
        {"32 45 60 N", std::nullopt, std::nullopt},
        {"32.5 30 N", std::nullopt, std::nullopt},
        {"32 45 12 10", std::nullopt, std::nullopt},
        {"1e1", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"N", std::nullopt, std::nullopt},
        {"Dallas", std::nullopt, std::nullopt},
        {"32.7.5", std::nullopt, std::nullopt},
        {"32 N 45", std::nullopt, std::nullopt},
    };
    const auto near = [](std::optional<double> got, std::optional<double> want) {
        return got.has_value() == want.has_value() && (!got || std::abs(*got - *want) < 1e-9);
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto lat = Coordinates::parseLatitude(text);
        const auto lon = Coordinates::parseLongitude(text);
        EXPECT_TRUE(near(lat, c.latitude)) << c.text << " latitude " << lat.value_or(NAN);
        EXPECT_TRUE(near(lon, c.longitude)) << c.text << " longitude " << lon.value_or(NAN);
    }
}

TEST(Coordinates, GreatCircleDistancesAndBearings)
{
    constexpr double r = 6371.0088;
    const struct
    {
        const char *what;
        double lat1, lon1, lat2, lon2;
        double km;
        std::optional<double> bearing;
    } cases[] = {
        {"one degree of a meridian", 10, 20, 11, 20, r * std::numbers::pi / 180, 0.0},
        {"a quarter of the equator, eastward", 0, 0, 0, 90, r * std::numbers::pi / 2, 90.0},
        {"westward", 0, 10, 0, 0, r * std::numbers::pi / 18, 270.0},
        {"southward", 10, 0, 0, 0, r * std::numbers::pi / 18, 180.0},
        {"across the date line", 0, 179.5, 0, -179.5, r * std::numbers::pi / 180, 90.0},
        {"the same point", 32.75, -97.33, 32.75, -97.33, 0.0, std::nullopt},
        {"antipodes", 40, -74, -40, 106, r * std::numbers::pi, std::nullopt},
        {"Los Angeles to New York", 33.9425, -118.4081, 40.6398, -73.7789, 3983.0, std::nullopt},
        {"New York to London", 40.6398, -73.7789, 51.4700, -0.4543, 5554.0, std::nullopt},
        {"Sydney to Singapore", -33.9461, 151.1772, 1.3502, 103.9944, 6288.0, std::nullopt},
    };
    for (const auto &c : cases) {
        const double km = Coordinates::greatCircleKm(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(km, c.km, std::max(1e-6, c.km * 0.005)) << c.what;
        EXPECT_EQ(km, Coordinates::greatCircleKm(c.lat2, c.lon2, c.lat1, c.lon1)) << c.what;
        const double bearing = Coordinates::initialBearing(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_GE(bearing, 0.0) << c.what;
        EXPECT_LT(bearing, 360.0) << c.what;
        if (c.bearing) {
            EXPECT_NEAR(bearing, *c.bearing, 1e-9) << c.what;
        }
    }
}

} // namespace
