#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QIODevice;

// Writes channels as the generic CSV file that CHIRP reads, one memory per
// channel, with CHIRP's own defaults where a station has no value. Leaving out
// empty and skipped channels is the caller's choice, as is writing the whole
// file or nothing (QSaveFile).
class ChirpCsvWriter
{
public:
    explicit ChirpCsvWriter(QIODevice &device);

    static QStringList header();

    bool writeHeader();
    // The station (fields by their stored names) as memory `location`. False
    // when its frequency is not a number (then nothing is written for it) or
    // when the device refuses the bytes; errorString() says which.
    bool writeChannel(int location, const QVariantMap &station);

    QString errorString() const { return m_error; }

private:
    bool writeLine(const QStringList &fields);

    QIODevice &m_device;
    QString m_error;
};
