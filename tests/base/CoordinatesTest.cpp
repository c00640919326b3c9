/*
 * Tests coordinate reading, the agreement between the text and UTF-8 byte readings, and
 * great-circle distance and initial bearing. The first test reads each text of a table as both
 * latitude and longitude and compares the results with expected values, where no value means the
 * text is rejected. The second test compares both readings for exact equality over a fixed list of
 * odd texts and thousands of generated combinations. The third test checks distances against arcs
 * on a sphere of mean Earth radius and against known point pairs, and checks that bearings stay in
 * the range [0, 360).
 */
#include "base/Coordinates.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

TEST(Coordinates, ReadsTheWaysStationListsWriteThem)
{
    // A text without a hemisphere letter gives both values when it is in range. N or S gives only
    // a latitude, and E or W only a longitude. Latitudes beyond 90 and longitudes beyond 180 are
    // rejected. So are minutes or seconds of 60 or more, a sign together with a hemisphere letter,
    // exponents, nan and inf.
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
    // Values must be present in both or missing in both. Present values may differ by less than
    // 1e-9, because degree, minute and second sums are not exact in binary.
    const auto near = [](std::optional<double> got, std::optional<double> want) {
        return got.has_value() == want.has_value() && (!got || std::abs(*got - *want) < 1e-9);
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto lat = Coordinates::parseLatitude(text);
        const auto lon = Coordinates::parseLongitude(text);
        // value_or(NAN) prints NaN when no value came back, so a rejected text is visible in the
        // failure output.
        EXPECT_TRUE(near(lat, c.latitude)) << c.text << " latitude " << lat.value_or(NAN);
        EXPECT_TRUE(near(lon, c.longitude)) << c.text << " longitude " << lon.value_or(NAN);
    }
}

// The byte reading the database functions use gives the very same double as
// the text reading, or nothing where it gives nothing, also for odd texts.
TEST(Coordinates, ByteReadingAgreesWithTextReading)
{
    // Beyond the first table, the list adds other whitespace, non-breaking spaces, superscript and
    // Arabic-Indic digits, doubled signs and letters, and numbers too long for a double to hold
    // exactly.
    QStringList texts = {
        "32.7533",
        "-97.3331",
        " +45.5 ",
        "32.7533 N",
        "32.7533 S",
        "97.3331 W",
        "97.3331E",
        "n32.5",
        "W 97.25",
        "32-45-12.5 N",
        "97 19 59 W",
        "32:45:36",
        "32 45.6 N",
        "32\u00B045'36\"N",
        "40N",
        "75W",
        "90 S",
        "180 E",
        "90.0001",
        "180.0001",
        "-32 S",
        "32 60 00 N",
        "32 45 60 N",
        "32.5 30 N",
        "32 45 12 10",
        "1e1",
        "nan",
        "inf",
        "",
        "N",
        "Dallas",
        "32.7.5",
        "32 N 45",
        "32-45-12N",
        "097-19-59W",
        "--32",
        "- 32",
        "32-",
        "-",
        "+",
        "N -32",
        "S32",
        "s 32 45",
        "NS",
        "32NN",
        "N32N",
        "32\t45",
        "\t32 N",
        "32 45\t",
        "32\u00A0N",
        "\u00A032",
        "3\u00B2",
        "\u0662\u0663",
        "12.",
        ".5",
        "12. 5",
        "0",
        "00-00-00",
        "90",
        "90-00-00.0001",
        "89-59-59.9999 S",
        "180-00-00 W",
        "179-59-60",
        "0.1 0.2",
        "1 2.5",
        "1 2 3.25",
        "1.0 2",
        "12345678901234567",
        "12.345678901234567890123456",
        "0.000000000000000000001",
        "32,5",
        "32 '45",
        "32''45\"\"12",
        "32::45",
        "32+5",
        "+-32",
        "-+32",
        "32 E",
        "97 N",
        "e97",
        "w-97",
        "W+97",
        "32.7533n",
        "32°45′12″N",
        "1e",
        "0x20",
        "1 2 3 \u00A0",
        "1 2 3\t",
        "1 2 3 4\u00A0",
        "N -32\u00A0",
        "S\u00A0-32",
        "1234567890123456789012345.5",
        "123456789012345678901234567890",
        "٣٢",
    };
    // Every way of writing pieces, separators and hemisphere letters together.
    const char *const pieces[] = {"0", "7", "32", "097", "59", "60", "12.5", "5.", ".5", "1.2"};
    const char *const separators[] = {" ", "-", ":", " - "};
    const char *const affixes[][2] = {{"", ""},  {"", "N"}, {"", " s"}, {"", "W"},  {"e ", ""},
                                      {"-", ""}, {"+", ""}, {"S", ""},  {" ", " "}, {"-", "E"}};
    // Each piece, separator and affix gives 1 + 10 × (1 + 4) = 51 texts. That is 10 × 4 × 10 × 51
    // = 20,400 generated texts. Single pieces repeat once for each separator.
    for (const char *a : pieces)
        for (const char *sep : separators)
            for (const auto &affix : affixes) {
                texts << QString::fromUtf8(affix[0]) + a + affix[1];
                for (const char *b : pieces) {
                    texts << QString::fromUtf8(affix[0]) + a + sep + b + affix[1];
                    for (const char *c : {"0", "30.25", "60", "7"})
                        texts << QString::fromUtf8(affix[0]) + a + sep + b + sep + c + affix[1];
                }
            }
    // No tolerance is allowed here: both readings must produce the identical double, or both must
    // give nothing.
    const auto same = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    for (const QString &text : std::as_const(texts)) {
        const QByteArray utf8 = text.toUtf8();
        const auto latitude = Coordinates::parseLatitude(text);
        const auto longitude = Coordinates::parseLongitude(text);
        // The pointer and size are passed explicitly, so the byte reading works from the length
        // rather than a terminator.
        const auto latitudeBytes = Coordinates::parseLatitudeUtf8(utf8.constData(), utf8.size());
        const auto longitudeBytes = Coordinates::parseLongitudeUtf8(utf8.constData(), utf8.size());
        EXPECT_TRUE(same(latitudeBytes, latitude)) << utf8.constData() << ": " << latitudeBytes.value_or(NAN)
                                                   << " against " << latitude.value_or(NAN);
        EXPECT_TRUE(same(longitudeBytes, longitude))
            << utf8.constData() << ": " << longitudeBytes.value_or(NAN) << " against "
            << longitude.value_or(NAN);
    }
}

TEST(Coordinates, GreatCircleDistancesAndBearings)
{
    // 6371.0088 km is the mean Earth radius. The expected arcs follow from it: one degree is
    // r·π/180, about 111.195 km.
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
        // The tolerance is 0.5% of the expected distance, for example about 19.9 km for 3983 km.
        // It is at least 1e-6, so the same-point case, expected to be 0, still has some room.
        EXPECT_NEAR(km, c.km, std::max(1e-6, c.km * 0.005)) << c.what;
        // Swapping the two points must give exactly the same distance, not just a close one.
        EXPECT_EQ(km, Coordinates::greatCircleKm(c.lat2, c.lon2, c.lat1, c.lon1)) << c.what;
        const double bearing = Coordinates::initialBearing(c.lat1, c.lon1, c.lat2, c.lon2);
        // Bearings are kept in [0, 360), so due west reads 270 and not -90.
        EXPECT_GE(bearing, 0.0) << c.what;
        EXPECT_LT(bearing, 360.0) << c.what;
        // Only some bearings are checked. The same point and the antipodes have no single
        // direction, and the long point pairs give their expected value only for distance.
        if (c.bearing) {
            EXPECT_NEAR(bearing, *c.bearing, 1e-9) << c.what;
        }
    }
}

} // namespace
