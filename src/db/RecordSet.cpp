/*
 * Resolves a field name to its ordinal for the by-name field and setField overloads, which then
 * call the ordinal versions; an unknown name throws RunError 3265.
 */
#include "db/RecordSet.h"

#include "base/RunError.h"

static int requireOrdinal(const RecordSet &rs, const QString &name)
{
    const int ordinal = rs.fieldOrdinal(name);
    if (ordinal < 0)
        throw RunError(3265, QStringLiteral("Item not found in this collection: field ") + name);
    return ordinal;
}

QVariant RecordSet::field(const QString &name) const
{
    return field(requireOrdinal(*this, name));
}

void RecordSet::setField(const QString &name, const QVariant &value)
{
    setField(requireOrdinal(*this, name), value);
}
