#pragma once

#include "store/NearPlot.h"
#include "store/StationSearch.h"

#include <optional>

class Options;

// "Search Near a Location": the stations within a radius of a latitude and
// longitude, nearest first. The engine filters and sorts with distance_km();
// a latitude band goes first, so that only the stations in it have both
// coordinates read. The boxes are remembered in the options at each search.
class NearSearch : public StationSearch
{
public:
    enum class Unit { Km, Miles };
    static constexpr double kmPerMile = 1.609344;

    NearSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences, Options &options,
               UserPrompts &prompts);

    QString latitudeText() const { return m_latitude; }
    QString longitudeText() const { return m_longitude; }
    QString radiusText() const { return m_radius; }
    Unit unit() const { return m_unit; }
    void setLatitudeText(const QString &text) { m_latitude = text; }
    void setLongitudeText(const QString &text) { m_longitude = text; }
    void setRadiusText(const QString &text) { m_radius = text; }
    void setUnit(Unit unit) { m_unit = unit; }
    // "km" or "miles", as the caption and the unit box write it.
    static QString unitName(Unit unit);

    // What the boxes say, or nothing while one of them is not understood.
    struct Location
    {
        double latitude;
        double longitude;
        double radiusKm;
    };
    std::optional<Location> location() const;

    // Refuses boxes that are no coordinate or no positive radius with a
    // message that names the box; else remembers them, searches and plots.
    bool search() override;
    bool cancel() override;
    Query query() const override;

    // The stations found, around the location; empty after "Cancel".
    const NearPlot &plot() const { return m_plot; }
    // False once another search or "Cancel" has replaced the result it shows.
    bool plotShowsResult() const;
    // Makes the station at `position` of the result the grid's current record.
    bool showRecord(int position);

private:
    void refuse(const QString &text);

    Options &m_options;
    QString m_latitude;
    QString m_longitude;
    QString m_radius;
    Unit m_unit = Unit::Km;
    NearPlot m_plot;
    QString m_plotSource;
};
