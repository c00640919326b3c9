#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// How a column's values are read back and converted on writes.
enum class FieldKind {
    Text,
    Integer,
    SmallInt, // 16-bit on the classic engine: writes outside its range overflow
    Real,
    YesNo,   // stored as -1 (True) and 0 (False)
    Counter, // numbered by the store (INTEGER PRIMARY KEY)
    Other,   // no declared type: values are kept as given
};

struct FieldDef
{
    QString name;
    FieldKind kind = FieldKind::Other;
    QVariant defaultValue; // what a new record holds before it is written
};

// One table as the record set and the dialect translator see it.
struct TableSchema
{
    QString name; // as the store spells it
    QVector<FieldDef> fields;

    // Ordinal of a field, compared without case; -1 when there is none.
    int fieldIndex(const QString &fieldName) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// Double-quotes an identifier for SQLite.
inline QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
