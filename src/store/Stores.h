#pragma once

#include "db/DataSource.h"

#include <QObject>
#include <QString>
#include <cstdint>

// The open files and what the user chose to see of them: the frequency
// database, the channel map, the bank and import files, the database grid's
// record source, sort and search, the copied bank and the editing flag.
// Field names are the ones the stored settings and messages use.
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
    bool EditingDatabase = false;
};
