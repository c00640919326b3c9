#pragma once

#include <QStringView>
#include <optional>

// Station positions as station lists write them, and the distances between them.
namespace Coordinates {

// Degrees north (negative south) from "32.7533", "-32.7533", "32.7533 N",
// "32-45-12.5 N", "32 45 12.5N", "N32 45.2", "32°45'12.5\"N" or "40N". Nothing
// for text that is not a latitude or lies beyond 90 degrees.
std::optional<double> parseLatitude(QStringView text);
// Degrees east (negative west), as parseLatitude with E and W, up to 180 degrees.
std::optional<double> parseLongitude(QStringView text);
// The same from UTF-8 bytes, without building a QString for the plain forms
// (what a search reads from every station of a table).
std::optional<double> parseLatitudeUtf8(const char *text, qsizetype bytes);
std::optional<double> parseLongitudeUtf8(const char *text, qsizetype bytes);

// The great-circle distance in km on a sphere of the Earth's mean radius.
double greatCircleKm(double lat1, double lon1, double lat2, double lon2);
// The initial bearing from the first point to the second, degrees clockwise
// from true north in [0, 360).
double initialBearing(double lat1, double lon1, double lat2, double lon2);

} // namespace Coordinates
