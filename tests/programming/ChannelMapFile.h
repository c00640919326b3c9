#pragma once

#include <QList>
#include <QString>

class Program;

// One channel record as a test writes it; the fields it leaves out are blank.
struct MapChannel
{
    QString frequency = QStringLiteral("Empty");
    bool lockout = false;
    bool delay = false;
    bool priority = false;
    int mode = 0;
};

// A real channel map at path: a copy of the delivered template holding the
// channels in order, Channel numbered 1, 2, ... by the store.
void writeChannelMap(const QString &path, const QList<MapChannel> &channels);

// Shows the map in the program's channel-map data source, on its first record.
void openChannelMap(Program &program, const QString &path);
