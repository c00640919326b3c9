#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class RecordSet;
class StoreConnection;

// One table of a store as its table definitions list it.
struct TableDef
{
    QString Name;
    quint32 Attributes = 0;
};

// Tables whose attributes share a bit with this mask are the engine's own.
inline constexpr quint32 SystemTableMask = 0x80000002u;

// A store file (or, for dBase, a directory) plus a record source: a table
// name or a SELECT text of the program's small SQL dialect. Refresh opens the
// store and runs the record source; the record set then serves every read and
// write. All failures throw RunError with an engine number (3000s).
class DataSource
{
public:
    DataSource();
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    // Full path; takes effect at the next Refresh.
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }

    // Reads back exactly as set.
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source) { m_recordSource = source; }

    // "" or "Access" for the program's own stores, "Dbase IV" (any case, with
    // or without a trailing ";") for a directory of .dbf tables.
    QString Connect() const { return m_connect; }
    void setConnect(const QString &connect) { m_connect = connect; }
    bool isDbase() const;

    // (Re)opens the store when its name or kind changed and runs the record source.
    void Refresh();
    bool hasRecordset() const { return m_recordset != nullptr; }
    // The current record set; throws RunError when none is open.
    RecordSet &Recordset();

    // The tables of the open store (opening it if needed), in the store's order.
    QList<TableDef> TableDefs();
    // Names of the tables that are not system tables.
    QStringList userTableNames();

    void BeginTrans();
    void CommitTrans();
    void rollback();
    // False also when the engine has ended a transaction by itself after a failure.
    bool inTransaction() const;
    // Undoes the innermost transaction after a failure inside it; quiet when
    // the engine has already ended it.
    void rollbackAfterFailure();

    // The open store, or none before the first Refresh and after Close.
    const std::shared_ptr<StoreConnection> &connection() const { return m_connection; }
    // The indexes the searches use, made of SQLite's own functions only: the
    // value index on the numbers a text field holds (frequencies) and the
    // plain index on a text field (names). True when the store is a writable
    // SQLite file, outside a transaction, whose table (found without case)
    // lacks the index on field.
    enum class IndexKind { Value, Text };
    bool lacksIndex(const QString &table, const QString &field, IndexKind kind);
    // Makes that index; progress is called now and then while it is built.
    // Throws RunError; the store is left as it was on a failure.
    void makeIndex(const QString &table, const QString &field, IndexKind kind,
                   const std::function<void()> &progress);

    // Closes the record set and the store.
    void Close();

private:
    void openStore();

    QString m_databaseName;
    QString m_recordSource;
    QString m_connect;
    QString m_openName;    // store that m_connection has open
    QString m_openConnect; // and its kind
    std::shared_ptr<StoreConnection> m_connection;
    std::unique_ptr<RecordSet> m_recordset;
};
