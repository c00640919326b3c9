#pragma once

#include <QList>
#include <QString>

class RecordSet;

// The stations of a search near a location as a map around it: each found
// station by bearing (clockwise from north) and distance, with rings at round
// distances. The plot widget only paints this and hands back clicks.
class NearPlot
{
public:
    struct Point
    {
        double bearing;  // degrees clockwise from true north
        double distance; // in the plot's unit
        int position;    // the station's position in the result
    };

    // Beyond this many, only the nearest are drawn: a dot per station of a
    // huge result would only blacken the plot and read the whole table.
    static constexpr int maxPoints = 5000;

    // The stations of `records` in result order around the location, the
    // radius and distances in units of `unitKm` km named `unit`.
    void load(RecordSet &records, double latitude, double longitude, double radius, double unitKm,
              const QString &unit);
    void clear();

    bool isEmpty() const { return m_radius <= 0.0; }
    const QList<Point> &points() const { return m_points; }
    double radius() const { return m_radius; }
    const QString &unit() const { return m_unit; }
    // The found stations, also those beyond maxPoints.
    int found() const { return m_found; }

    // Round distances (1, 2 or 5 times a power of ten, and their multiples)
    // of which two to four fit the radius.
    QList<double> rings() const;
    // A ring's label: "20 km", "0.5 miles".
    QString ringLabel(double distance) const;

    // The position of the station whose dot is nearest to the point `east`
    // and `north` of the centre (in the plot's unit), within `tolerance`; -1
    // when none is that close.
    int pick(double east, double north, double tolerance) const;

private:
    QList<Point> m_points;
    double m_radius = 0.0;
    QString m_unit;
    int m_found = 0;
};
