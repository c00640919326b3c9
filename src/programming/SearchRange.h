#pragma once

#include <QVariant>

class RecordSet;

// One record of the search ranges table: the limits as stored (numbers, or
// whatever the user typed).
struct SearchRange
{
    QVariant description;
    QVariant lower;
    QVariant upper;
};

// The current record of an open "Entries" table.
SearchRange searchRangeOf(const RecordSet &records);
