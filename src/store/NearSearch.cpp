/*
 * Runs the search near a location. The three boxes are held as text and only parsed when needed:
 * location() parses them, and search() checks each box with its own message, saves the boxes to
 * the options, runs the base class's search and then loads the plot from the frequency source's
 * record set. m_plotSource records which record source the plot was drawn from. With it,
 * plotShowsResult() and showRecord() can tell when the grid has moved on to another result.
 * cancel() clears both the plot and m_plotSource.
 */
#include "store/NearSearch.h"

#include "base/Coordinates.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "profile/Options.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QLocale>
#include <cmath>
#include <numbers>

namespace {

QString title()
{
    return QStringLiteral("Search Near a Location");
}

std::optional<double> radiusOf(const QString &text)
{
    bool ok = false;
    const double radius = text.trimmed().toDouble(&ok);
    // Refuses text that does not parse, and infinite, NaN, zero and negative values. " 25 " reads
    // as 25 because of the trimming, while "0" is refused.
    if (!ok || !std::isfinite(radius) || radius <= 0.0)
        return std::nullopt;
    return radius;
}

// The shortest text that reads back as the same number.
QString number(double value)
{
    // The literals written into the query keep their exact value without trailing digits; 32.7533
    // is written as 32.7533.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// The boxes start from the remembered options. Any unit text other than "miles" means km.
NearSearch::NearSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                       Options &options, UserPrompts &prompts)
    : StationSearch(
          stores, window, preferences, prompts,
          QStringLiteral(
              "An error occurred while searching the frequency database for stations near a location. Do you want to know more about this error?")),
      m_options(options), m_latitude(options.nearLatitude.get()), m_longitude(options.nearLongitude.get()),
      m_radius(options.nearRadius.get()),
      m_unit(options.nearRadiusUnit.get() == unitName(Unit::Miles) ? Unit::Miles : Unit::Km)
{}

QString NearSearch::unitName(Unit unit)
{
    return unit == Unit::Miles ? QStringLiteral("miles") : QStringLiteral("km");
}

std::optional<NearSearch::Location> NearSearch::location() const
{
    const auto latitude = Coordinates::parseLatitude(m_latitude);
    const auto longitude = Coordinates::parseLongitude(m_longitude);
    const auto radius = radiusOf(m_radius);
    if (!latitude || !longitude || !radius)
        return std::nullopt;
    // The radius is always carried in km: 10 miles becomes 16.09344 km.
    return Location{*latitude, *longitude, *radius * (m_unit == Unit::Miles ? kmPerMile : 1.0)};
}

void NearSearch::refuse(const QString &text)
{
    m_prompts.show(text, title(), UserPrompts::Icon::Exclamation);
}

bool NearSearch::search()
{
    // The boxes are checked in order (latitude, longitude, radius), and only the first bad box is
    // named.
    if (!available())
        return false;
    if (!Coordinates::parseLatitude(m_latitude)) {
        refuse(QStringLiteral(
            "The Latitude box does not hold a latitude. Type degrees north as a decimal number (32.7533, or -32.7533 for south) or as degrees, minutes and seconds with N or S (32-45-12.5 N)."));
        return false;
    }
    if (!Coordinates::parseLongitude(m_longitude)) {
        refuse(QStringLiteral(
            "The Longitude box does not hold a longitude. Type degrees east as a decimal number (-97.3331 for west) or as degrees, minutes and seconds with E or W (97 19 59 W)."));
        return false;
    }
    if (!radiusOf(m_radius)) {
        refuse(QStringLiteral("The Radius box does not hold a distance. Type a number greater than 0."));
        return false;
    }
    try {
        // Written only when changed: a search run again leaves the file alone.
        const auto remember = [](Setting<QString> &setting, const QString &value) {
            if (setting.get() != value)
                setting.set(value);
        };
        remember(m_options.nearLatitude, m_latitude);
        remember(m_options.nearLongitude, m_longitude);
        remember(m_options.nearRadius, m_radius);
        remember(m_options.nearRadiusUnit, unitName(m_unit));
    } catch (const RunError &) {
        // Unwritable settings cost the next run its starting values, not this search.
    }
    if (!StationSearch::search())
        return false;
    // location() cannot be empty here, because all three boxes parsed above. The plot gets the
    // radius in the chosen unit and unitKm to convert distances, so its points and rings share
    // that unit.
    const Location at = *location();
    m_plot.load(m_stores.frequencySource.Recordset(), at.latitude, at.longitude, *radiusOf(m_radius),
                m_unit == Unit::Miles ? kmPerMile : 1.0, unitName(m_unit));
    // Recording the record source lets plotShowsResult() notice when a later search or "Cancel"
    // replaces what the grid shows.
    m_plotSource = m_stores.frequencySource.RecordSource();
    m_window.notify();
    return true;
}

bool NearSearch::cancel()
{
    // When the base class does not cancel, the plot and its source stay as they were.
    if (!StationSearch::cancel())
        return false;
    m_plot.clear();
    m_plotSource.clear();
    m_window.notify();
    return true;
}

StationSearch::Query NearSearch::query() const
{
    const QString t = table();
    const auto at = location();
    if (!at)
        return {t, QString()}; // search() lets no such query run
    const QString lat = QStringLiteral("[") + t + QStringLiteral("]![Latitude]");
    const QString lon = QStringLiteral("[") + t + QStringLiteral("]![Longitude]");
    const QString distance = QStringLiteral("distance_km(") + lat + QStringLiteral(", ") + lon +
                             QStringLiteral(", ") + number(at->latitude) + QStringLiteral(", ") +
                             number(at->longitude) + u')';
    // Along a meridian a degree is the same length everywhere; the band is a
    // hair wider so that rounding cannot drop a station on its edge.
    const double kmPerDegree = 6371.0088 * std::numbers::pi / 180.0;
    // With a 100 km radius, kmPerDegree is about 111.195, so the band is about 0.8993 degrees
    // either side of the latitude.
    const double band = at->radiusKm / kmPerDegree * (1.0 + 1e-9) + 1e-9;
    // The band is clamped to the poles, so a centre near 90 degrees does not produce a bound
    // beyond it.
    const double south = std::max(-90.0, at->latitude - band);
    const double north = std::min(90.0, at->latitude + band);
    // The band test comes before the distance test, and the result is ordered by distance, so the
    // nearest station comes first. The caption repeats the radius text as typed and the
    // coordinates to four decimals.
    return {QStringLiteral("SELECT DISTINCTROW * From ") + t + QStringLiteral(" WHERE (degrees_north(") +
                lat + QStringLiteral(") Between ") + number(south) + QStringLiteral(" And ") + number(north) +
                QStringLiteral(") and (") + distance + QStringLiteral(" <= ") + number(at->radiusKm) +
                QStringLiteral(") Order by ") + distance + u';',
            QStringLiteral("Stations within ") + m_radius.trimmed() + u' ' + unitName(m_unit) +
                QStringLiteral(" of ") + QString::number(at->latitude, 'f', 4) + QStringLiteral(", ") +
                QString::number(at->longitude, 'f', 4)};
}

bool NearSearch::plotShowsResult() const
{
    // The plot belongs to the grid's result only while the frequency source still has the record
    // source the plot was loaded from.
    return !m_plot.isEmpty() && m_stores.frequencySource.RecordSource() == m_plotSource;
}

bool NearSearch::showRecord(int position)
{
    if (!available() || !plotShowsResult())
        return false;
    try {
        RecordSet &records = m_stores.frequencySource.Recordset();
        // A position outside the current record count is refused, and so is any error from the
        // record set. Only a move that succeeds notifies the window.
        if (position < 0 || position >= records.RecordCount())
            return false;
        records.setAbsolutePosition(position);
    } catch (const RunError &) {
        return false;
    }
    m_window.notify();
    return true;
}
