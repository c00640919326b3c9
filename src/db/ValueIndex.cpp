/*
 * Builds, checks and queries an expression index that keys the plain decimals of a text column as
 * numbers, and uses it to answer val() ranges and val() ordering. rangeSql splits a range into
 * several parts: rows settled by the key alone, narrow bands around each bound, and rows with no
 * key. The caller's where clause rechecks the bands and the unkeyed rows, and rangeKeys runs the
 * query and sorts the row ids. orderedKeys merges the keyed rows, read in key order, with the
 * unkeyed rows sorted by val(), and settles near ties with val() of the keyed row.
 */
#include "db/ValueIndex.h"

#include "db/Statement.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Far wider than the rounding step between a cast and val(), far narrower
// than the gap between two plain texts of different values.
double margin(double x)
{
    // The tiny absolute term keeps the margin above zero at x = 0; for example, margin(100) is
    // about 1e-10.
    return std::abs(x) * 1e-12 + 1e-300;
}

QString literal(double x)
{
    // Seventeen significant digits write any double back exactly, so the bounds in the SQL are
    // exactly the computed ones.
    return QString::number(x, 'g', 17);
}

} // namespace

QString ValueIndex::key(const QString &quotedColumn)
{
    const QString c = quotedColumn;
    // Example keys: "155.0700" gives 155.07, while "-3", "1e5", "1.2.3", "." and an empty text
    // give null because of a sign, a letter, two points, or no digit.
    return QStringLiteral("CASE WHEN %1 NOT GLOB '*[^0-9.]*' AND %1 GLOB '*[0-9]*' AND %1 NOT GLOB '*.*.*' "
                          "AND length(%1) <= 15 THEN CAST(%1 AS REAL) END")
        .arg(c);
}

QString ValueIndex::name(const QString &table, const QString &field)
{
    return table + u'_' + field + QStringLiteral("_value");
}

QString ValueIndex::createSql(const QString &table, const QString &field)
{
    return QStringLiteral("CREATE INDEX %1 ON %2(%3)")
        .arg(quoteIdentifier(name(table, field)), quoteIdentifier(table), key(quoteIdentifier(field)));
}

bool ValueIndex::exists(sqlite3 *db, const QString &table, const QString &field)
{
    Statement find(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"));
    find.bind(1, name(table, field));
    return find.step() && find.valueAt(0, FieldKind::Text).toString() == createSql(table, field);
}

QString ValueIndex::rangeSql(const SqlDialect::Source &source)
{
    const SqlDialect::Source::ValueRange &range = source.valueRange;
    const QString k = key(quoteIdentifier(source.table.fields[range.field].name));
    const QString recheck = QStringLiteral(" AND (") + source.where + u')';
    QStringList conditions;
    const auto between = [&](double from, double to) {
        return k + QStringLiteral(" >= ") + literal(from) + QStringLiteral(" AND ") + k +
               QStringLiteral(" <= ") + literal(to) + recheck;
    };
    if (range.low && range.high) {
        const double lo = *range.low, hi = *range.high;
        // Bounds closer together than their margins collapse into one rechecked band. Otherwise,
        // with low 100 and high 200, rows keyed above 100.0000000001 and below 199.9999999998 are
        // taken on the key alone, and the bands around each bound are rechecked.
        if (lo + margin(lo) >= hi - margin(hi)) {
            conditions << between(std::min(lo - margin(lo), hi - margin(hi)),
                                  std::max(lo + margin(lo), hi + margin(hi)));
        } else {
            conditions << k + QStringLiteral(" > ") + literal(lo + margin(lo)) + QStringLiteral(" AND ") + k +
                              QStringLiteral(" < ") + literal(hi - margin(hi))
                       << between(lo - margin(lo), lo + margin(lo))
                       << between(hi - margin(hi), hi + margin(hi));
        }
    } else if (range.low) {
        const double lo = *range.low;
        conditions << k + QStringLiteral(" > ") + literal(lo + margin(lo))
                   << between(lo - margin(lo), lo + margin(lo));
    } else if (range.high) {
        const double hi = *range.high;
        conditions << k + QStringLiteral(" < ") + literal(hi - margin(hi))
                   << between(hi - margin(hi), hi + margin(hi));
    }
    // Rows with no key are always rechecked, because only val() in the where clause can place
    // them.
    conditions << k + QStringLiteral(" IS NULL") + recheck;

    const QString from =
        QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(source.table.name) + QStringLiteral(" WHERE ");
    // The conditions never overlap, so UNION ALL yields each row at most once, in no particular
    // order.
    return from + conditions.join(QStringLiteral(" UNION ALL ") + from);
}

std::vector<qint64> ValueIndex::rangeKeys(sqlite3 *db, const SqlDialect::Source &source)
{
    Statement keys(db, rangeSql(source));
    std::vector<qint64> rowids;
    while (keys.step())
        rowids.push_back(keys.int64At(0));
    std::sort(rowids.begin(), rowids.end());
    return rowids;
}

QString ValueIndex::orderSql(const SqlDialect::Source &source)
{
    const QString k = key(quoteIdentifier(source.table.fields[source.valueOrder].name));
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1, rowid")
        .arg(k, quoteIdentifier(source.table.name));
}

std::vector<qint64> ValueIndex::orderedKeys(sqlite3 *db, const SqlDialect::Source &source)
{
    const QString table = quoteIdentifier(source.table.name);
    const QString column = quoteIdentifier(source.table.fields[source.valueOrder].name);
    const QString k = key(column);
    // Plain texts in key order straight from the index; the rest sorted by val().
    Statement plain(db, orderSql(source));
    Statement other(db, QStringLiteral("SELECT rowid, val(%1) FROM %2 WHERE %3 IS NULL ORDER BY 2, rowid")
                            .arg(column, table, k));
    Statement exact(db, QStringLiteral("SELECT val(%1) FROM %2 WHERE rowid = ?1").arg(column, table));

    std::vector<qint64> rowids;
    bool morePlain = plain.step();
    bool moreOther = other.step();
    while (morePlain && moreOther) {
        bool takePlain = false;
        // A null val() from the unkeyed stream sorts first in SQLite's ascending order and is
        // always taken before a keyed row, which puts nulls first.
        if (!other.isNullAt(1)) {
            const qint64 p = plain.int64At(0);
            const double vo = other.doubleAt(1);
            double vp = plain.doubleAt(1);
            // A key and the val() of the same plain text differ by at most a rounding step, so the
            // exact val() is needed only when the two values fall within the margin.
            if (std::abs(vp - vo) <= margin(vo)) {
                // A near tie: the plain text's own val() decides.
                exact.bindInt64(1, p);
                exact.step();
                vp = exact.doubleAt(0);
                // Reset so that the statement can be bound again for the next near tie.
                exact.reset();
            }
            // Equal values are ordered by row id, the same rule both streams use for sorting.
            takePlain = vp < vo || (vp == vo && p < other.int64At(0));
        }
        if (takePlain) {
            rowids.push_back(plain.int64At(0));
            morePlain = plain.step();
        } else {
            rowids.push_back(other.int64At(0));
            moreOther = other.step();
        }
    }
    // One stream is used up, so the rest of the other follows in its own order.
    for (; morePlain; morePlain = plain.step())
        rowids.push_back(plain.int64At(0));
    for (; moreOther; moreOther = other.step())
        rowids.push_back(other.int64At(0));
    return rowids;
}
