#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One row of a station table; the fields a test does not name keep their defaults.
struct Station
{
    QString frequency{};
    QString callsign{};
    QString name{}; // DBA_Name
    QString city{};
    QString county{}; // null when empty
    QString state{};
    QString service{}; // Radio_Stat
    bool priority = false;
    QString latitude{}; // null when empty
    QString longitude{};
};

// The station layout of the delivered stores, as a test fixture.
QString stationTableSql();

// Writes a new SQLite store at path with DefaultTable holding the stations in order.
void createStationStore(const QString &path, const QList<Station> &stations);

// Runs SQL on a store file through its own connection.
void execOnStore(const QString &path, const QString &sql);

// The first column of every row a query gives, as text.
QStringList queryColumn(const QString &path, const QString &sql);

// Every file under a directory, by its path relative to it, with its bytes:
// taken before and after a command, it shows that nothing was written.
QMap<QString, QByteArray> filesUnder(const QString &directory);
