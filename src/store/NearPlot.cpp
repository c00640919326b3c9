/*
 * Turns the result of a near-location search into points around the centre, picks round ring
 * distances for the plot and maps a click back to a result position. load() reads at most
 * maxPoints rows in result order and skips rows whose coordinates do not parse, while found()
 * keeps the full count. rings() and pick() only use what load() stored, and clear() empties all of
 * it, which makes isEmpty() true again.
 */
#include "store/NearPlot.h"

#include "base/Coordinates.h"
#include "db/RecordSet.h"

#include <cmath>
#include <numbers>

void NearPlot::load(RecordSet &records, double latitude, double longitude, double radius, double unitKm,
                    const QString &unit)
{
    clear();
    m_radius = radius;
    m_unit = unit;
    m_found = records.RecordCount();
    const int latitudeField = records.fieldOrdinal(QStringLiteral("Latitude"));
    const int longitudeField = records.fieldOrdinal(QStringLiteral("Longitude"));
    // With no Latitude or Longitude field there are no points, but the radius and count stay set,
    // so the plot is not empty and still draws its rings.
    if (latitudeField < 0 || longitudeField < 0)
        return;
    const int shown = std::min(m_found, maxPoints);
    m_points.reserve(shown);
    for (int position = 0; position < shown; ++position) {
        const auto lat = Coordinates::parseLatitude(records.valueAt(position, latitudeField).toString());
        const auto lon = Coordinates::parseLongitude(records.valueAt(position, longitudeField).toString());
        // A row whose coordinate text does not parse is skipped. The rows after it keep their own
        // positions, so pick() still returns an index into the full result.
        if (!lat || !lon)
            continue;
        // Distances are divided by unitKm: 16.09344 km with unitKm 1.609344 becomes 10 in miles.
        m_points.append({Coordinates::initialBearing(latitude, longitude, *lat, *lon),
                         Coordinates::greatCircleKm(latitude, longitude, *lat, *lon) / unitKm, position});
    }
}

void NearPlot::clear()
{
    m_points.clear();
    m_radius = 0.0;
    m_unit.clear();
    m_found = 0;
}

QList<double> NearPlot::rings() const
{
    QList<double> rings;
    // A zero, negative, NaN or infinite radius gives no rings.
    if (!(m_radius > 0.0) || !std::isfinite(m_radius))
        return rings;
    // The smallest round step of which at most four rings fit; the next
    // smaller step would fit five or more, so this one fits at least two.
    double power = std::pow(10.0, std::floor(std::log10(m_radius)) - 1.0);
    double step = power;
    // Tries steps 1, 2, 5, 10, 20, 50... times the starting power. Radius 25: power is 1; step 1
    // fits 25 rings, step 2 fits 12, step 5 fits 5, and step 10 fits 2, so the rings are 10 and
    // 20.
    for (int i = 0;; ++i) {
        step = power * (i % 3 == 0 ? 1.0 : i % 3 == 1 ? 2.0 : 5.0);
        // The 1e-12 factor counts a radius that is a whole multiple but comes out a hair short in
        // floating point, for example 0.3 / 0.1 giving 2.999..., as 3.
        if (std::floor(m_radius / step * (1.0 + 1e-12)) <= 4.0)
            break;
        if (i % 3 == 2)
            power *= 10.0;
    }
    // The same tolerance keeps a ring that lies exactly on the radius: radius 40 with step 10
    // gives 10, 20, 30 and 40.
    for (int k = 1; k * step <= m_radius * (1.0 + 1e-12); ++k)
        rings.append(k * step);
    return rings;
}

QString NearPlot::ringLabel(double distance) const
{
    return QString::number(distance, 'g', 6) + u' ' + m_unit;
}

int NearPlot::pick(double east, double north, double tolerance) const
{
    int picked = -1;
    // Starting from the tolerance means no dot farther away than that is picked. A dot exactly at
    // the tolerance still counts.
    double best = tolerance;
    for (const Point &p : m_points) {
        // Because bearings are clockwise from north, a dot lies d·sin(bearing) east and
        // d·cos(bearing) north of the centre.
        const double angle = p.bearing * std::numbers::pi / 180.0;
        const double off =
            std::hypot(p.distance * std::sin(angle) - east, p.distance * std::cos(angle) - north);
        // Ties go to the nearer station, which comes first.
        if (off <= best && (picked < 0 || off < best)) {
            best = off;
            picked = p.position;
        }
    }
    return picked;
}
