#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QIODevice;

// Writes stations as Dialoom's own CSV file: a header of the station table's
// field names, then every field of every station, yes/no fields as True and
// False, in UTF-8. Reading the file back gives the same fields.
class DialoomCsvWriter
{
public:
    explicit DialoomCsvWriter(QIODevice &device);

    bool writeHeader();
    // A field the map does not hold is written empty (False for yes/no).
    bool writeStation(const QVariantMap &station);

    QString errorString() const { return m_error; }

private:
    bool writeLine(const QStringList &fields);

    QIODevice &m_device;
    QString m_error;
};
