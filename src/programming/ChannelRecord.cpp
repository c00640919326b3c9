#include "programming/ChannelRecord.h"

#include "db/RecordSet.h"
#include "store/Stores.h"

bool ChannelRecord::hasNoFrequency() const
{
    const QString text = frequency.toString();
    return text.isEmpty() || text == QLatin1String("Empty");
}

ChannelRecord currentChannelRecord(Stores &stores)
{
    RecordSet &records = stores.channelMapSource.Recordset();
    ChannelRecord record;
    record.frequency = records.Field(QStringLiteral("Frequency"));
    record.lockout = records.Field(QStringLiteral("Lockout")).toBool();
    record.delay = records.Field(QStringLiteral("Delay")).toBool();
    record.priority = records.Field(QStringLiteral("Priority")).toBool();
    record.mode = records.Field(QStringLiteral("Mode")).toInt();
    record.position = records.AbsolutePosition();
    return record;
}
