/*
 * Copies the Description, Lower and Upper fields of the current record as stored, without
 * converting them.
 */
#include "programming/SearchRange.h"

#include "db/RecordSet.h"

SearchRange searchRangeOf(const RecordSet &records)
{
    return {records.field(QStringLiteral("Description")), records.field(QStringLiteral("Lower")),
            records.field(QStringLiteral("Upper"))};
}
