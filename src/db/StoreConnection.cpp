/*
 * Opens and shares store connections, reads table layouts and runs nested transactions. A store is
 * either a SQLite file or a directory of dBase tables; each .dbf table is copied on demand into an
 * in-memory SQLite database. open returns a live connection for the same file when one exists and
 * the file has not been replaced, and otherwise builds a new one that registers SqlFunctions. For
 * SQLite files it also creates a ChangeRecorder. table and readSchema derive each field's kind and
 * default from SQLite's catalogue. The transaction methods keep m_depth in step with SQLite's own
 * autocommit state.
 */
#include "db/StoreConnection.h"

#include "db/ChangeRecorder.h"
#include "db/DbaseFile.h"
#include "db/SqlFunctions.h"
#include "db/Statement.h"
#include "db/StoreError.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

QHash<QString, std::weak_ptr<StoreConnection>> &openConnections()
{
    // The connections are held by weak pointers, so the registry never keeps a closed-off
    // connection alive; expired entries are pruned on each open.
    static QHash<QString, std::weak_ptr<StoreConnection>> connections;
    return connections;
}

FieldKind kindOf(const QString &declared, bool counter)
{
    // The tests run in order, and the order decides overlaps: "BOOLEAN" is YesNo before "INT" is
    // tried; "SMALLINT" matches exactly before the broader "INT" test; "DATETIME" is Text through
    // "DATE"; a declared type such as "BLOB" that matches nothing is Text; only an empty type is
    // Other.
    const QString t = declared.toUpper();
    if (counter)
        return FieldKind::Counter;
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("YESNO") || t == QLatin1String("BIT") ||
        t == QLatin1String("LOGICAL"))
        return FieldKind::YesNo;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT") || t == QLatin1String("INT2"))
        return FieldKind::SmallInt;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("COUNTER"))
        return FieldKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("MEMO")) ||
        t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return FieldKind::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("CURRENCY")) ||
        t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("SINGLE")))
        return FieldKind::Real;
    return t.isEmpty() ? FieldKind::Other : FieldKind::Text;
}

// The value a column's DEFAULT clause gives a new record, when it is a literal.
QVariant defaultOf(const QString &clause, FieldKind kind)
{
    // Enclosing parentheses are peeled off one pair at a time. For example, "('it''s')" becomes
    // the text it's, "(5)" becomes int 5, and "2.5" becomes a double.
    QString text = clause.trimmed();
    while (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    QVariant value;
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) {
        value = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    } else {
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) {
            value = whole == int(whole) ? QVariant(int(whole)) : QVariant(whole);
        } else {
            const double real = text.toDouble(&ok);
            if (!ok)
                return QVariant(); // an expression such as CURRENT_TIMESTAMP is the store's to fill
            value = real;
        }
    }
    // For a YesNo field, any nonzero literal is true, so "1" and "-1" both give true.
    if (kind == FieldKind::YesNo)
        return value.toDouble() != 0;
    return value;
}

QString sqliteColumnType(const DbaseFile::Field &f)
{
    // The letters are dBase field types. A numeric with no decimals becomes INTEGER. Texts and any
    // unlisted type become case-insensitive text columns.
    switch (f.type) {
    case 'N':
    case 'F': return f.decimals == 0 ? QStringLiteral("INTEGER") : QStringLiteral("REAL");
    case 'I': return QStringLiteral("INTEGER");
    case 'L': return QStringLiteral("BOOLEAN");
    default: return QStringLiteral("TEXT COLLATE NOCASE");
    }
}

} // namespace

std::shared_ptr<StoreConnection> StoreConnection::open(const QString &path, Kind kind)
{
    auto &connections = openConnections();
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->expired())
            it = connections.erase(it);
        else
            ++it;
    }
    // canonicalFilePath is empty for a path that does not exist, and the path as given is then the
    // key. The kind prefix keeps a dBase directory and a SQLite file under the same path apart.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString key = (kind == Kind::Dbase ? QStringLiteral("dbase:") : QStringLiteral("sqlite:")) +
                        (canonical.isEmpty() ? path : canonical);
    // A registered connection whose file has been replaced or removed is not reused. The new
    // connection then takes its place under the key.
    if (const auto existing = connections.value(key).lock(); existing && existing->isCurrent())
        return existing;
    std::shared_ptr<StoreConnection> connection(new StoreConnection(path, kind));
    connections.insert(key, connection);
    return connection;
}

StoreConnection::StoreConnection(const QString &path, Kind kind) : m_path(path), m_kind(kind)
{
    // Only this constructor sets m_db. On any failure the recorder and the handle are released
    // before rethrowing, since the destructor does not run.
    try {
        if (kind == Kind::Dbase)
            openDbase();
        else
            openSqlite();
        SqlFunctions::registerOn(m_db);
        if (kind == Kind::Sqlite)
            m_recorder = std::make_unique<ChangeRecorder>(m_db);
    } catch (...) {
        m_recorder.reset();
        sqlite3_close_v2(m_db);
        throw;
    }
}

void StoreConnection::noteChange()
{
    // A long walk writes through here: its recorded changes are kept in bounds.
    if ((++m_changes & 1023) == 0 && m_recorder)
        m_recorder->check();
}

StoreConnection::~StoreConnection()
{
    // The recorder belongs to the connection and goes first.
    m_recorder.reset();
    // An unfinished transaction is rolled back by the close.
    sqlite3_close_v2(m_db);
}

void StoreConnection::openSqlite()
{
    // These checks come before SQLite opens anything, so each failure gets a specific message
    // instead of SQLite's generic one.
    if (m_path.isEmpty())
        throw RunError(StoreError::FileNotFound, QStringLiteral("No database file was named."));
    const QFileInfo info(m_path);
    if (!info.exists()) {
        if (!info.absoluteDir().exists())
            throw RunError(StoreError::FileNotFound,
                           QStringLiteral("Could not find the file %1: the directory %2 does not exist.")
                               .arg(m_path, info.absolutePath()));
        throw StoreError::fileNotFound(m_path);
    }
    if (info.isDir())
        throw RunError(StoreError::UnrecognizedFormat,
                       QStringLiteral("%1 is a directory, not a database file.").arg(m_path));
    if (info.size() == 0)
        throw RunError(StoreError::UnrecognizedFormat,
                       QStringLiteral("The file %1 is empty: it is not a database file.").arg(m_path));
    m_stamp = stampOf(m_path);

    // Read-write only: SQLite must never create a missing file here.
    const int rc =
        // One thread uses the stores: SQLite need not lock around every call.
        sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Opening %1").arg(m_path));
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another process is waited on for up to 2000 ms before the step fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    try {
        // Reading the catalogue proves the file is a database.
        Statement probe(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    } catch (const RunError &e) {
        if (e.number() == StoreError::UnrecognizedFormat)
            throw RunError(
                e.number(),
                QStringLiteral(
                    "The file %1 is not a database file that can be read (unrecognized database format).")
                    .arg(m_path));
        throw RunError(e.number(), e.description() + QStringLiteral(" (%1)").arg(m_path));
    }
}

void StoreConnection::openDbase()
{
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.isDir())
        throw RunError(
            StoreError::FileNotFound,
            QStringLiteral("Could not find the directory %1 that should hold the dBase tables.").arg(m_path));
    m_stamp = stampOf(m_path);
    // The directory's tables live in a private in-memory database, filled by loadDbaseTable when a
    // table is first asked for.
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Opening the dBase directory %1").arg(m_path));
    sqlite3_extended_result_codes(m_db, 1);
}

StoreConnection::FileStamp StoreConnection::stampOf(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        stamp.size = st.st_size;
        // The modification time is kept in nanoseconds: seconds times 1e9 plus the nanosecond
        // part.
        stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.inode = st.st_ino;
        stamp.device = st.st_dev;
    }
    return stamp;
}

bool StoreConnection::isReadOnly() const
{
    // A dBase store always counts as read-only, since its changes go only to the in-memory copy.
    return m_kind == Kind::Dbase || sqlite3_db_readonly(m_db, "main") == 1;
}

bool StoreConnection::isCurrent() const
{
    const FileStamp now = stampOf(m_path);
    // Only the file's identity is compared, not its size or time: a connection stays current
    // through changes to its own file but not when another file takes the path.
    return now.size >= 0 && now.inode == m_stamp.inode && now.device == m_stamp.device;
}

void StoreConnection::exec(const QString &sql)
{
    char *message = nullptr;
    // sqlite3_exec runs every statement in the text, which rollbackTransaction relies on for its
    // two-statement text.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(m_db, sqlite3_extended_errcode(m_db), QString());
}

QList<TableDef> StoreConnection::tableDefs()
{
    QList<TableDef> defs;
    if (m_kind == Kind::Dbase) {
        // For dBase, each .dbf file in name order counts as a table, with its extension removed
        // and no attributes set.
        const QFileInfoList files = QDir(m_path).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files)
            if (file.fileName().endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
                defs.append({file.fileName().chopped(4), 0});
        return defs;
    }
    Statement tables(m_db,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (tables.step()) {
        const QString name = tables.valueAt(0, FieldKind::Text).toString();
        // SQLite's own catalogue tables are flagged with SystemTableMask but still listed.
        const bool system = name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
        defs.append({name, system ? SystemTableMask : 0u});
    }
    return defs;
}

QString StoreConnection::dbaseFile(const QString &tableName) const
{
    const QString file = dbaseFileFor(tableName);
    if (file.isEmpty())
        throw RunError(StoreError::TableNotFound,
                       QStringLiteral("Cannot find the table '%1': there is no file %1.dbf in %2.")
                           .arg(tableName, m_path));
    return file;
}

TableSchema StoreConnection::table(const QString &name)
{
    if (m_kind == Kind::Dbase) {
        const QString file = dbaseFile(name);
        const QString tableName = QFileInfo(file).fileName().chopped(4);
        const auto loaded = m_loaded.constFind(file);
        // The in-memory copy is used only while the file's stamp matches the one taken at load
        // time; any other change reloads it.
        if (loaded != m_loaded.cend() && *loaded == stampOf(file))
            return readSchema(tableName);
        return loadDbaseTable(file, tableName);
    }
    Statement find(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                        "COLLATE NOCASE"));
    find.bind(1, name);
    if (!find.step())
        throw RunError(
            StoreError::TableNotFound,
            QStringLiteral(
                "Cannot find the table '%1' in %2. Make sure it exists and that its name is spelled correctly.")
                .arg(name, m_path));
    // The name is matched without case; the schema takes the spelling stored in the catalogue.
    return readSchema(find.valueAt(0, FieldKind::Text).toString());
}

TableSchema StoreConnection::readSchema(const QString &storedName)
{
    struct Column
    {
        QString name, type, defaultClause;
        bool primaryKey;
    };
    QVector<Column> columns;
    int keyColumns = 0;
    Statement info(m_db, QStringLiteral("PRAGMA table_info(") + quoteIdentifier(storedName) + u')');
    while (info.step()) {
        const Column c{info.valueAt(1, FieldKind::Text).toString(),
                       info.valueAt(2, FieldKind::Text).toString(),
                       info.valueAt(4, FieldKind::Text).toString(), info.int64At(5) > 0};
        keyColumns += c.primaryKey ? 1 : 0;
        columns.append(c);
    }
    TableSchema schema;
    schema.name = storedName;
    for (const Column &c : columns) {
        FieldDef field;
        field.name = c.name;
        // Only a lone INTEGER PRIMARY KEY stands for the row id, which the store numbers.
        const bool counter = c.primaryKey && keyColumns == 1 &&
                             c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        field.kind = kindOf(c.type, counter);
        field.defaultValue = defaultOf(c.defaultClause, field.kind);
        schema.fields.append(field);
    }
    return schema;
}

QString StoreConnection::dbaseFileFor(const QString &tableName) const
{
    QString match;
    const QFileInfoList files = QDir(m_path).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            continue;
        const QString base = name.chopped(4);
        // An exact-case match returns at once. Otherwise the first case-insensitive match in name
        // order is kept, so "Stations.dbf" beats "STATIONS.dbf" only when it sorts first.
        if (base == tableName)
            return file.filePath();
        if (match.isEmpty() && base.compare(tableName, Qt::CaseInsensitive) == 0)
            match = file.filePath();
    }
    return match;
}

TableSchema StoreConnection::loadDbaseTable(const QString &file, const QString &tableName)
{
    // The stamp is taken before reading and the old entry removed at once. A failed load therefore
    // leaves nothing marked loaded, and a file changed during the read shows a new stamp on the
    // next lookup.
    const FileStamp stamp = stampOf(file);
    m_loaded.remove(file);
    const DbaseFile dbf(file);
    const QString table = quoteIdentifier(tableName);
    exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);

    QStringList columns;
    QStringList seen;
    for (const DbaseFile::Field &f : dbf.fields()) {
        QString name = f.name;
        // dBase names that clash without case get a numbered suffix: a second "name" after "NAME"
        // becomes "name_2".
        for (int n = 2; seen.contains(name, Qt::CaseInsensitive); ++n)
            name = f.name + u'_' + QString::number(n);
        seen.append(name);
        columns.append(quoteIdentifier(name) + u' ' + sqliteColumnType(f));
    }
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));

    // The inserts run inside one savepoint, so the rows are written together. On failure the
    // savepoint is rolled back and the half-filled table dropped before rethrowing.
    exec(QStringLiteral("SAVEPOINT dbase_load"));
    try {
        QStringList marks;
        for (int i = 1; i <= columns.size(); ++i)
            marks.append(u'?' + QString::number(i));
        Statement insert(m_db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u',')));
        for (int r = 0; r < dbf.recordCount(); ++r) {
            // Records marked as deleted in the file are not copied.
            if (dbf.isDeleted(r))
                continue;
            const QVector<QVariant> values = dbf.record(r);
            for (int i = 0; i < values.size(); ++i)
                insert.bind(i + 1, values[i]);
            insert.step();
            insert.reset();
        }
        exec(QStringLiteral("RELEASE dbase_load"));
    } catch (...) {
        exec(QStringLiteral("ROLLBACK TO dbase_load"));
        exec(QStringLiteral("RELEASE dbase_load"));
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        throw;
    }
    m_loaded.insert(file, stamp);
    noteChange();
    return readSchema(tableName);
}

void StoreConnection::beginTransaction()
{
    syncTransaction();
    // The outer level is a real transaction. Each inner level is a savepoint named after the depth
    // before it, so a second begin opens "level1" and raises m_depth to 2.
    exec(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

void StoreConnection::commitTransaction()
{
    syncTransaction();
    if (m_depth == 0)
        throw StoreError::commitWithoutBegin();
    if (m_depth > 1) {
        // An inner commit only releases its savepoint, so its changes become part of the enclosing
        // level.
        exec(QStringLiteral("RELEASE level%1").arg(m_depth - 1));
        --m_depth;
        return;
    }
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const RunError &) {
        // A commit the disk refused leaves the transaction open, and every
        // later command's changes would go into it and never reach the file:
        // end it here, so the file holds what it held before this one.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_depth = 0;
        noteChange();
        throw;
    }
    m_depth = 0;
}

void StoreConnection::rollbackTransaction()
{
    syncTransaction();
    if (m_depth == 0)
        throw StoreError::rollbackWithoutBegin();
    if (m_depth == 1)
        exec(QStringLiteral("ROLLBACK"));
    else
        exec(QStringLiteral("ROLLBACK TO level%1; RELEASE level%1").arg(m_depth - 1));
    --m_depth;
    noteChange();
}

void StoreConnection::syncTransaction()
{
    // SQLite can end a transaction by itself, for example on some errors. When it reports
    // autocommit while m_depth says a transaction is open, the count is cleared so later calls
    // start again from depth 0.
    if (m_depth > 0 && sqlite3_get_autocommit(m_db)) {
        m_depth = 0;
        noteChange();
    }
}
