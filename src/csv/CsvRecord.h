#pragma once

#include <QVariantMap>
#include <optional>

// One station or channel read from a CSV file. `fields` holds station table
// fields by their stored names (Frequency, DBA_Name, Lockout ...): texts as
// QString, yes/no fields as bool, Mode and the other numbers as int. A field
// appears only when the file has a column for it, so a caller fills the rest
// with the table's defaults. A Dialoom file's Channel column is both a field
// and the channel number; a station import that numbers its own rows drops it.
struct CsvRecord
{
    qint64 line = 0;            // where the row starts in the file
    std::optional<int> channel; // Location, Channel or Index, when the file numbers its rows
    QVariantMap fields;
};
