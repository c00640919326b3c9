#pragma once

#include "db/SqlDialect.h"

#include <QString>
#include <vector>

struct sqlite3;

// An index on the numbers a text field holds, made of SQLite's own functions
// only, so that any SQLite tool can still read, write and check the file.
// It keys the rows whose text is a plain decimal ("155.0700": digits and at
// most one point, 15 characters at most) by CAST(... AS REAL); every other
// row (blanks, signs, letters, exponents, null) has a null key. A plain text
// casts to within a rounding step of its val(), so the key decides every row
// clear of a bound, and val() itself decides the few near one and the rows
// without a key: the results are exactly those of val() over the whole table.
class ValueIndex
{
public:
    // The index's key for a quoted column name.
    static QString key(const QString &quotedColumn);
    static QString name(const QString &table, const QString &field);
    static QString createSql(const QString &table, const QString &field);

    // True when the index is there as createSql makes it.
    static bool exists(sqlite3 *db, const QString &table, const QString &field);

    // The query of the row ids in source's value range, in no order.
    static QString rangeSql(const SqlDialect::Source &source);
    // The query of the rows with a key, by key and row id.
    static QString orderSql(const SqlDialect::Source &source);

    // The row ids of source's value range, in row id order.
    static std::vector<qint64> rangeKeys(sqlite3 *db, const SqlDialect::Source &source);
    // Every row id of the table ordered by val() of source's order field,
    // nulls first, rows of one value by row id.
    static std::vector<qint64> orderedKeys(sqlite3 *db, const SqlDialect::Source &source);
};
