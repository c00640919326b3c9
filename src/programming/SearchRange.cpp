#include "programming/SearchRange.h"

#include "db/RecordSet.h"

SearchRange searchRangeOf(const RecordSet &records)
{
    return {records.Field(QStringLiteral("Description")), records.Field(QStringLiteral("Lower")),
            records.Field(QStringLiteral("Upper"))};
}
