#pragma once

#include "db/DataSource.h"

#include <QObject>
#include <QString>
#include <cstdint>

// The open files and what the user chose to see of them: the frequency
// database, the channel map, the bank and import files, the database grid's
// record source, sort and search, the copied bank and the editing flag.
// Field names are the ones the stored settings and messages use. The window
// follows the signals; a command that writes or moves records of a data
// source directly says so through that source's signal.
class Stores : public QObject
{
    Q_OBJECT

public:
    Stores() = default;

    DataSource frequencySource;
    DataSource channelMapSource;
    DataSource importSource;

    QString FreqRecordSource;
    QString SortField;
    QString SearchField;
    QString ImportFormat; // "PROBE", "PERCON", "FRS" or "GROVE"
    QString SelectedFile;
    std::int16_t CopiedBank = -1;

    // Runs `recordSource` on the open frequency database. When it fails the
    // previous record source stays and the RunError is thrown.
    void showFrequencyRecords(const QString &recordSource);
    // Shows the map file `path` (its DefaultTable) at its first channel. When
    // it cannot be read the previous map stays and the RunError is thrown.
    // `announce` false leaves the window on what it shows until a later signal.
    void showChannelMap(const QString &path, bool announce = true);

    bool editingDatabase() const { return m_editingDatabase; }
    void setEditingDatabase(bool editing);

Q_SIGNALS:
    // The frequency data source shows another database, table or result, or
    // its records or current record changed.
    void frequencyDatabaseChanged();
    // The channel-map data source shows another map, or its channels or
    // current record changed.
    void channelMapChanged();
    // Edit mode of the frequency database was turned on or off.
    void editingDatabaseChanged(bool editing);

private:
    bool m_editingDatabase = false;
};
