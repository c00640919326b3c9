#include "db/DataSource.h"

#include "db/DbaseRecordSet.h"
#include "db/KeysetRecordSet.h"
#include "db/SqlDialect.h"
#include "db/StoreConnection.h"
#include "db/StoreError.h"
#include "db/TextIndex.h"
#include "db/ValueIndex.h"

#include <sqlite3.h>

namespace {

// The connect text without case, blanks or trailing ";".
QString connectKind(const QString &connect)
{
    QString kind = connect.trimmed().toLower();
    while (kind.endsWith(u';'))
        kind.chop(1);
    return kind.trimmed();
}

} // namespace

DataSource::DataSource() = default;

DataSource::~DataSource() = default;

bool DataSource::isDbase() const
{
    return connectKind(m_connect).startsWith(QLatin1String("dbase"));
}

// The connection for the current DatabaseName and Connect: the open one while
// they are unchanged and the file is still the one opened, else a new one.
static std::shared_ptr<StoreConnection> connectionFor(const DataSource &source,
                                                      const std::shared_ptr<StoreConnection> &open,
                                                      const QString &openName, const QString &openConnect)
{
    const QString kind = connectKind(source.Connect());
    if (!source.isDbase() && !kind.isEmpty() && !kind.startsWith(QLatin1String("access")))
        throw RunError(
            StoreError::UnrecognizedFormat,
            QStringLiteral(
                "The connect text '%1' names a kind of database that cannot be opened. Leave it empty (or \"Access\") for the program's own stores, or use \"dBase IV\" for a directory of dBase tables.")
                .arg(source.Connect()));
    const QString wanted = source.isDbase() ? QStringLiteral("dbase") : QString();
    if (open && openName == source.DatabaseName() && openConnect == wanted && open->isCurrent())
        return open;
    return StoreConnection::open(source.DatabaseName(), source.isDbase() ? StoreConnection::Kind::Dbase
                                                                         : StoreConnection::Kind::Sqlite);
}

void DataSource::openStore()
{
    m_connection = connectionFor(*this, m_connection, m_openName, m_openConnect);
    m_openName = m_databaseName;
    m_openConnect = isDbase() ? QStringLiteral("dbase") : QString();
}

bool DataSource::lacksIndex(const QString &table, const QString &field, IndexKind kind)
{
    if (isDbase())
        return false;
    openStore();
    // An index made inside an open transaction would go with its rollback.
    if (m_connection->isReadOnly() || m_connection->transactionDepth() > 0)
        return false;
    const TableSchema schema = m_connection->table(table);
    const int f = schema.fieldIndex(field);
    if (f < 0)
        return false;
    const QString &name = schema.fields[f].name;
    return kind == IndexKind::Value ? !ValueIndex::exists(m_connection->db(), schema.name, name)
                                    : !TextIndex::exists(m_connection->db(), schema.name, name);
}

void DataSource::makeIndex(const QString &table, const QString &field, IndexKind kind,
                           const std::function<void()> &progress)
{
    openStore();
    const TableSchema schema = m_connection->table(table);
    const int f = schema.fieldIndex(field);
    if (f < 0)
        return;
    const QString &name = schema.fields[f].name;
    sqlite3 *db = m_connection->db();
    // About a tenth of a second of work between calls.
    sqlite3_progress_handler(
        db, 2000000,
        [](void *call) {
            (*static_cast<const std::function<void()> *>(call))();
            return 0;
        },
        const_cast<std::function<void()> *>(&progress));
    try {
        m_connection->exec(kind == IndexKind::Value ? ValueIndex::createSql(schema.name, name)
                                                    : TextIndex::createSql(schema.name, name));
    } catch (...) {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

void DataSource::Refresh()
{
    // Everything is built aside first: a failure leaves the open record set as it was.
    const std::shared_ptr<StoreConnection> connection =
        connectionFor(*this, m_connection, m_openName, m_openConnect);
    if (m_recordSource.trimmed().isEmpty())
        throw RunError(StoreError::TableNotFound,
                       QStringLiteral("No record source is set: name a table or give a SELECT text."));
    if (const QString table = SqlDialect::tableNameOf(m_recordSource); isDbase() && !table.isEmpty()) {
        // A whole dBase table is read from its file as it is walked, not copied first.
        m_recordset = std::make_unique<DbaseRecordSet>(connection, table);
        m_connection = connection;
        m_openName = m_databaseName;
        m_openConnect = QStringLiteral("dbase");
        return;
    }
    SqlDialect::Source source = SqlDialect::translateSource(
        m_recordSource, [&connection](const QString &name) { return connection->table(name); });
    auto fresh = std::make_unique<KeysetRecordSet>(connection, std::move(source));
    // The record set object stays the same, so references to it remain good.
    if (auto *current = dynamic_cast<KeysetRecordSet *>(m_recordset.get()))
        *current = std::move(*fresh);
    else
        m_recordset = std::move(fresh);
    m_connection = connection;
    m_openName = m_databaseName;
    m_openConnect = isDbase() ? QStringLiteral("dbase") : QString();
}

RecordSet &DataSource::Recordset()
{
    if (!m_recordset)
        throw RunError(StoreError::Engine,
                       QStringLiteral("No record set is open: the data source has not been refreshed."));
    return *m_recordset;
}

QList<TableDef> DataSource::TableDefs()
{
    // Opening here does not disturb an open record set on another store.
    return connectionFor(*this, m_connection, m_openName, m_openConnect)->tableDefs();
}

QStringList DataSource::userTableNames()
{
    QStringList names;
    for (const TableDef &def : TableDefs())
        if ((def.Attributes & SystemTableMask) == 0)
            names.append(def.Name);
    return names;
}

void DataSource::BeginTrans()
{
    if (!m_connection)
        openStore();
    m_connection->beginTransaction();
}

void DataSource::CommitTrans()
{
    if (!m_connection)
        throw StoreError::commitWithoutBegin();
    m_connection->commitTransaction();
}

void DataSource::rollback()
{
    if (!m_connection)
        throw StoreError::rollbackWithoutBegin();
    m_connection->rollbackTransaction();
}

bool DataSource::inTransaction() const
{
    return m_connection && m_connection->transactionDepth() > 0;
}

void DataSource::rollbackAfterFailure()
{
    if (!inTransaction())
        return;
    try {
        rollback();
    } catch (const RunError &) {
        // The failure that brought us here is the one to report.
    }
}

void DataSource::Close()
{
    m_recordset.reset();
    m_connection.reset();
    m_openName.clear();
    m_openConnect.clear();
}
