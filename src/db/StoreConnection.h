#pragma once

#include "db/DataSource.h"
#include "db/TableSchema.h"

#include <QHash>
#include <QString>
#include <memory>

class ChangeRecorder;
struct sqlite3;

// An open store: a SQLite file, or a directory of dBase tables served
// read-only from an in-memory SQLite copy loaded table by table. Data sources
// on the same store share one connection, so that they see each other's
// writes and one transaction covers them all.
class StoreConnection
{
public:
    enum class Kind { Sqlite, Dbase };

    // Opens the store or shares the connection already open on it. Never
    // creates a file. Throws RunError (3024, 3051, 3343).
    static std::shared_ptr<StoreConnection> open(const QString &path, Kind kind);

    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    sqlite3 *db() const { return m_db; }
    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    bool isReadOnly() const;
    // False once the file on disk has been replaced or removed since it was opened.
    bool isCurrent() const;

    QList<TableDef> tableDefs();
    // The layout of a table found without case; a dBase table is (re)loaded
    // from its file. Throws 3078 when there is none.
    TableSchema table(const QString &name);
    // The file of a dBase table found without case; throws 3078 when there is none.
    QString dbaseFile(const QString &tableName) const;

    // Grows with every write and rollback, so that cached rows can tell they are stale.
    quint64 changeStamp() const { return m_changes; }
    void noteChange();

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    // SQLite ends a transaction by itself after some failures; keeps the depth in step.
    void syncTransaction();
    // Open transactions and savepoints, after the engine's own rollbacks.
    int transactionDepth()
    {
        syncTransaction();
        return m_depth;
    }

    void exec(const QString &sql);

    // What the writes change, for undoing them; none for a dBase directory.
    ChangeRecorder *recorder() const { return m_recorder.get(); }
    // The file as opened (device and inode): another file put in its place
    // since then has another identity.
    QString identity() const { return QStringLiteral("%1:%2").arg(m_stamp.device).arg(m_stamp.inode); }

private:
    StoreConnection(const QString &path, Kind kind);
    void openSqlite();
    void openDbase();
    TableSchema readSchema(const QString &storedName);
    QString dbaseFileFor(const QString &tableName) const;
    TableSchema loadDbaseTable(const QString &file, const QString &tableName);

    struct FileStamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);

    QString m_path;
    Kind m_kind;
    sqlite3 *m_db = nullptr;
    FileStamp m_stamp;
    quint64 m_changes = 0;
    int m_depth = 0;
    QHash<QString, FileStamp> m_loaded; // dBase tables in memory, by file path
    std::unique_ptr<ChangeRecorder> m_recorder;
};
