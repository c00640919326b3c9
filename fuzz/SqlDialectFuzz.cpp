// Record-source texts and find criteria through the dialect translator. What
// it accepts must be SQL that SQLite takes as one statement on the table the
// text names: a text the translator lets through and the engine then refuses
// would fail half-way through a command instead of up front.
#include "base/RunError.h"
#include "db/SqlDialect.h"
#include "db/SqlFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds the one table that every input is checked against, with at least one field of each kind.
// The same schema feeds the translator through lookup and the CREATE TABLE in database, so both
// see identical columns.
TableSchema stations()
{
    TableSchema t;
    t.name = QStringLiteral("Stations");
    t.fields = {
        {QStringLiteral("ID"), FieldKind::Counter, {}},
        {QStringLiteral("Frequency"), FieldKind::Text, {}},
        {QStringLiteral("Name"), FieldKind::Text, {}},
        {QStringLiteral("Bank"), FieldKind::SmallInt, {}},
        {QStringLiteral("Channel"), FieldKind::Integer, {}},
        {QStringLiteral("Power"), FieldKind::Real, {}},
        {QStringLiteral("Priority"), FieldKind::YesNo, {}},
        {QStringLiteral("Call Sign"), FieldKind::Text, {}},
        {QStringLiteral("Notes"), FieldKind::Other, {}},
    };
    return t;
}

TableSchema lookup(const QString &name)
{
    // Built once. Any name other than Stations, in any letter case, throws, and the callers catch
    // that as a refused text.
    static const TableSchema table = stations();
    if (name.compare(table.name, Qt::CaseInsensitive) != 0)
        throw RunError(3078, QStringLiteral("The table '%1' does not exist.").arg(name));
    return table;
}

QString columnType(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text: return QStringLiteral("TEXT");
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::YesNo: return QStringLiteral("INTEGER");
    case FieldKind::Real: return QStringLiteral("REAL");
    case FieldKind::Counter: return QStringLiteral("INTEGER PRIMARY KEY");
    // Other gets no type, so its column is declared by name alone; the trimmed() where this is
    // used drops the trailing space this leaves.
    case FieldKind::Other: return QString();
    }
    return QString();
}

sqlite3 *database()
{
    // One in-memory database for the whole run, opened on first use with SqlFunctions registered
    // on it, so translated SQL that calls them can compile.
    static sqlite3 *db = [] {
        sqlite3 *d = nullptr;
        if (sqlite3_open(":memory:", &d) != SQLITE_OK)
            std::abort();
        SqlFunctions::registerOn(d);
        const TableSchema t = stations();
        QStringList columns;
        for (const FieldDef &f : t.fields)
            columns.append((quoteIdentifier(f.name) + u' ' + columnType(f.kind)).trimmed());
        const QByteArray create =
            (QStringLiteral("CREATE TABLE ") + quoteIdentifier(t.name) + u'(' + columns.join(u',') + u')')
                .toUtf8();
        if (sqlite3_exec(d, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        return d;
    }();
    return db;
}

// The statement must compile, whole, with nothing after it.
void mustPrepare(const QString &sql, const QString &from)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(database(), utf8.constData(), int(utf8.size()), &statement, &tail);
    // The tail points just past the first statement. Anything but whitespace there means the text
    // held a second statement.
    const bool whole = tail && QByteArray(tail).trimmed().isEmpty();
    // Finalized before the check, since the process may abort right after. sqlite3_finalize on a
    // null statement does nothing.
    sqlite3_finalize(statement);
    // A prepare of only whitespace or a comment returns OK with a null statement, which also
    // counts as a failure here.
    if (rc != SQLITE_OK || !statement || !whole) {
        std::fprintf(stderr, "accepted: %s\ntranslated: %s\nSQLite: %s\n", qPrintable(from), utf8.constData(),
                     sqlite3_errmsg(database()));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const int fields = int(stations().fields.size());

    SqlDialect::tableNameOf(text);
    try {
        const SqlDialect::Source source = SqlDialect::translateSource(text, lookup);
        const auto &range = source.valueRange;
        // Field indexes that the source reports must stay below the table's nine fields.
        if (range.field >= fields || source.valueOrder >= fields)
            std::abort();
        // A range bound, when present, must be a number; NaN would compare false against every
        // value.
        if ((range.low && std::isnan(*range.low)) || (range.high && std::isnan(*range.high)))
            std::abort();
        mustPrepare(source.keysetSql(), text);
    } catch (const RunError &) {
    }

    try {
        // Criteria are checked as the WHERE clause of a full query on the same table, so a
        // translation that only fits inside some other statement still fails.
        const QString where = SqlDialect::translateCriteria(text, lookup(QStringLiteral("Stations")));
        mustPrepare(QStringLiteral("SELECT rowid FROM \"Stations\" WHERE ") + where, text);
    } catch (const RunError &) {
    }
    return 0;
}
