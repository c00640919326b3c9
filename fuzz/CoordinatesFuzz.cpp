// Station positions through the coordinate parser. The fast path over UTF-8
// bytes must agree with the text path, every result must lie on the globe,
// and distances and bearings from a parsed position must be sound.
#include "base/Coordinates.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

using Parse = std::optional<double> (*)(QStringView);
using ParseUtf8 = std::optional<double> (*)(const char *, qsizetype);

std::optional<double> parseBoth(const QByteArray &bytes, Parse parse, ParseUtf8 parseUtf8, double limit)
{
    const std::optional<double> text = parse(QString::fromUtf8(bytes));
    const std::optional<double> fast = parseUtf8(bytes.constData(), bytes.size());
    const bool agree = text.has_value() == fast.has_value() &&
                       (!text || std::fabs(*text - *fast) <= 1e-9 * std::max(1.0, std::fabs(*text)));
    if (!agree) {
        std::fprintf(stderr, "'%s': text path %s, byte path %s\n", bytes.constData(),
                     text ? qPrintable(QString::number(*text, 'g', 17)) : "nothing",
                     fast ? qPrintable(QString::number(*fast, 'g', 17)) : "nothing");
        std::abort();
    }
    if (text && !(std::fabs(*text) <= limit))
        std::abort();
    return text;
}

void checkDistances(double lat, double lon)
{
    const double halfway = std::numbers::pi * 6371.0088 + 1e-6;
    const double points[][2] = {{0, 0}, {90, 0}, {-90, 0}, {0, 180}, {0, -180}, {lat, lon}, {-lat, -lon}};
    for (const auto &p : points) {
        const double km = Coordinates::greatCircleKm(lat, lon, p[0], p[1]);
        const double bearing = Coordinates::initialBearing(lat, lon, p[0], p[1]);
        if (!(km >= 0 && km <= halfway) || !(bearing >= 0 && bearing < 360))
            std::abort();
    }
    if (Coordinates::greatCircleKm(lat, lon, lat, lon) > 1e-6)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray whole(reinterpret_cast<const char *>(data), qsizetype(size));
    // "lat, lon" as a station list writes a position; each half and the whole are tried.
    const qsizetype comma = whole.indexOf(',');
    const QByteArray first = comma < 0 ? whole : whole.left(comma);
    const QByteArray second = comma < 0 ? QByteArray() : whole.mid(comma + 1);
    for (const QByteArray &piece : {whole, first, second}) {
        parseBoth(piece, Coordinates::parseLatitude, Coordinates::parseLatitudeUtf8, 90);
        parseBoth(piece, Coordinates::parseLongitude, Coordinates::parseLongitudeUtf8, 180);
    }
    const auto lat = parseBoth(first, Coordinates::parseLatitude, Coordinates::parseLatitudeUtf8, 90);
    const auto lon = parseBoth(second, Coordinates::parseLongitude, Coordinates::parseLongitudeUtf8, 180);
    if (lat && lon)
        checkDistances(*lat, *lon);
    return 0;
}
