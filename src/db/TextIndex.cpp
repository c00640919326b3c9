/*
 * Names, builds and checks a plain index on one text column; the index is named after its table
 * and field.
 */
#include "db/TextIndex.h"

#include "db/Statement.h"

QString TextIndex::name(const QString &table, const QString &field)
{
    return table + u'_' + field + QStringLiteral("_text");
}

QString TextIndex::createSql(const QString &table, const QString &field)
{
    return QStringLiteral("CREATE INDEX %1 ON %2(%3)")
        .arg(quoteIdentifier(name(table, field)), quoteIdentifier(table), quoteIdentifier(field));
}

bool TextIndex::exists(sqlite3 *db, const QString &table, const QString &field)
{
    Statement find(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"));
    find.bind(1, name(table, field));
    // Only an index whose stored SQL matches createSql exactly counts, so one made differently
    // under the same name reads as absent.
    return find.step() && find.valueAt(0, FieldKind::Text).toString() == createSql(table, field);
}
