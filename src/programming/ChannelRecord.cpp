/*
 * Builds a ChannelRecord from the channel map's current record, reading each field by name, and
 * tells when its frequency counts as absent.
 */
#include "programming/ChannelRecord.h"

#include "db/RecordSet.h"
#include "store/Stores.h"

bool ChannelRecord::hasNoFrequency() const
{
    // A null value also converts to empty text, so null, "" and "Empty" count as no frequency;
    // "Skip" does not.
    const QString text = frequency.toString();
    return text.isEmpty() || text == QLatin1String("Empty");
}

ChannelRecord currentChannelRecord(Stores &stores)
{
    RecordSet &records = stores.channelMapSource.Recordset();
    ChannelRecord record;
    record.frequency = records.field(QStringLiteral("Frequency"));
    record.lockout = records.field(QStringLiteral("Lockout")).toBool();
    record.delay = records.field(QStringLiteral("Delay")).toBool();
    record.priority = records.field(QStringLiteral("Priority")).toBool();
    record.mode = records.field(QStringLiteral("Mode")).toInt();
    record.position = records.AbsolutePosition();
    return record;
}
