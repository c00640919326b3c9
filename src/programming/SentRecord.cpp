/*
 * Keeps a per-model SQLite file recording what each channel last received. The constructor opens
 * or creates the file and checks it. A file of another version or model, or one that fails the
 * checks, is deleted with its -wal and -shm files, told, and recreated once. After that, sending
 * and sent bracket each channel's keys with a delete and an insert-or-replace, through two
 * statements prepared in prepare, while channel, channels and sentAt read entries back. Every
 * failed open, create or write goes through writeFailed, which closes the connection and shows the
 * path and SQLite's message. Each method returns early on a null m_db, so downloads continue
 * without the record.
 */
#include "programming/SentRecord.h"

#include "base/UserPrompts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

constexpr int recordVersion = 1;

const QString recordTitle = QStringLiteral("Sent Channels");

// sqlite3_column_text gives null for a SQL NULL, which becomes a null QString here instead of
// being passed to fromUtf8.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text) : QString();
}

// Column 0 is the position, which channels() reads itself; columns 1 to 6 follow the SELECT order
// used by channel and channels.
SentChannel channelOf(sqlite3_stmt *row)
{
    SentChannel c;
    c.frequency = columnText(row, 1);
    c.lockout = sqlite3_column_int(row, 2) != 0;
    c.delay = sqlite3_column_int(row, 3) != 0;
    c.priority = sqlite3_column_int(row, 4) != 0;
    c.mode = sqlite3_column_int(row, 5);
    c.number = sqlite3_column_int64(row, 6);
    return c;
}

// A statement finalized however the caller leaves.
struct Query
{
    // A failed prepare leaves statement null; sqlite3_finalize on null does nothing, so the
    // destructor needs no test.
    Query(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Query() { sqlite3_finalize(statement); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    sqlite3_stmt *statement = nullptr;
};

} // namespace

SentRecord::SentRecord(const QString &directory, const QString &model, UserPrompts &prompts)
    : m_path(filePath(directory, model)), m_model(model), m_prompts(prompts)
{
    // With no model, m_db stays null and every later call returns early; a failed open has already
    // been told by writeFailed.
    if (model.isEmpty() || !openFile())
        return;
    const Fault fault = check();
    // No connection left: a failed write has been told already.
    if (fault == Fault::None || !m_db)
        return;
    // The connection is closed before the files are removed, and the -wal and -shm companions go
    // too, so nothing of the old file is left beside the new one.
    close();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_path + suffix);
    const QString name = QFileInfo(m_path).fileName();
    // Damaged is the default case.
    switch (fault) {
    case Fault::OtherVersion:
        m_prompts.show(
            QStringLiteral(
                "The record of what the scanner holds, %1, was written by another version of Dialoom. It has been started afresh: every channel counts as changed until it is sent again.")
                .arg(name),
            recordTitle);
        break;
    case Fault::OtherModel:
        m_prompts.show(
            QStringLiteral(
                "The record of what the scanner holds, %1, belongs to another scanner model. It has been started afresh: every channel counts as changed until it is sent again.")
                .arg(name),
            recordTitle);
        break;
    default:
        m_prompts.show(
            QStringLiteral(
                "The record of what the scanner holds, %1, is damaged. It has been started afresh: every channel counts as changed until it is sent again.")
                .arg(name),
            recordTitle);
        break;
    }
    // The fresh file is tried only once: if it still fails the checks, it is told as unwritable
    // and closed, and the record stays off.
    if (openFile() && check() != Fault::None && m_db)
        writeFailed();
}

SentRecord::~SentRecord()
{
    close();
}

QString SentRecord::filePath(const QString &directory, const QString &model)
{
    return QDir(directory).filePath(model + QStringLiteral(".sent"));
}

bool SentRecord::openFile()
{
    // The directory is created first, because opening with SQLITE_OPEN_CREATE makes the file but
    // not missing folders.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // A failed open can still set m_db to a handle that carries the error message; writeFailed
    // reads that message and then closes the handle.
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        writeFailed();
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection to the file, instead of failing at
    // once with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

// Creates the tables in a new file; says what is wrong with any other.
SentRecord::Fault SentRecord::check()
{
    int version = -1;
    {
        Query q(m_db, "PRAGMA user_version");
        if (!q.statement || sqlite3_step(q.statement) != SQLITE_ROW)
            return Fault::Damaged;
        version = sqlite3_column_int(q.statement, 0);
    }
    // Version 0 means either a new file or a foreign one. Only a file with nothing in
    // sqlite_master is taken as new and given tables; any existing table at version 0 counts as
    // damage.
    if (version == 0) {
        int tables = -1;
        {
            Query q(m_db, "SELECT count(*) FROM sqlite_master");
            if (!q.statement || sqlite3_step(q.statement) != SQLITE_ROW)
                return Fault::Damaged;
            tables = sqlite3_column_int(q.statement, 0);
        }
        if (tables != 0)
            return Fault::Damaged;
        // On failure, create tells it through writeFailed, which clears m_db; that is tested next.
        create();
        if (!m_db)
            return Fault::Damaged;
        return prepare() ? Fault::None : Fault::Damaged;
    }
    // The checks run cheapest first: version, then model, then the full quick_check.
    if (version != recordVersion)
        return Fault::OtherVersion;
    {
        Query q(m_db, "SELECT model FROM scanner");
        if (!q.statement || sqlite3_step(q.statement) != SQLITE_ROW)
            return Fault::Damaged;
        if (columnText(q.statement, 0) != m_model)
            return Fault::OtherModel;
    }
    {
        // The whole file is read once here, so damage further in shows now rather than mid-download.
        Query q(m_db, "PRAGMA quick_check");
        if (!q.statement || sqlite3_step(q.statement) != SQLITE_ROW || columnText(q.statement, 0) != "ok")
            return Fault::Damaged;
    }
    return prepare() ? Fault::None : Fault::Damaged;
}

bool SentRecord::prepare()
{
    // WAL journalling lets each insert or delete commit by appending to the log, which the
    // synchronous switch in sent relies on.
    exec("PRAGMA journal_mode=WAL");
    // INSERT OR REPLACE on the primary key position means a resent channel overwrites its previous
    // entry instead of adding a second one.
    return sqlite3_prepare_v2(
               m_db,
               "INSERT OR REPLACE INTO channels (position, frequency, lockout, delay, priority, "
               "mode, number, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               -1, &m_insert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(m_db, "DELETE FROM channels WHERE position = ?", -1, &m_delete, nullptr) ==
               SQLITE_OK;
}

// Tables, model row and version are written in one transaction. A failure part way is rolled back
// when writeFailed closes the connection, which leaves a file that the next check takes as new.
void SentRecord::create()
{
    const QByteArray model = m_model.toUtf8();
    sqlite3_stmt *insert = nullptr;
    const bool made =
        exec("BEGIN") && exec("CREATE TABLE scanner (model TEXT NOT NULL)") &&
        exec("CREATE TABLE channels (position INTEGER PRIMARY KEY, frequency TEXT NOT NULL, "
             "lockout INTEGER NOT NULL, delay INTEGER NOT NULL, priority INTEGER NOT NULL, "
             "mode INTEGER NOT NULL, number INTEGER NOT NULL, sent_at TEXT NOT NULL)") &&
        sqlite3_prepare_v2(m_db, "INSERT INTO scanner (model) VALUES (?)", -1, &insert, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(insert, 1, model.constData(), int(model.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(insert) == SQLITE_DONE && exec("PRAGMA user_version = 1") && exec("COMMIT");
    // Runs whether or not the chain stopped early; a statement that was never prepared is null,
    // and finalizing it does nothing.
    sqlite3_finalize(insert);
    if (!made)
        writeFailed();
}

// Used for SQL that returns no rows; it is false when there is no connection.
bool SentRecord::exec(const char *sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SentRecord::close()
{
    // Closing rolls back whatever transaction a failure left open.
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_delete);
    m_insert = nullptr;
    m_delete = nullptr;
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void SentRecord::writeFailed()
{
    // The handle supplies SQLite's own message when there is one; a null m_db gets the fixed text
    // instead.
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    // Closed before the message, so later calls already find no connection.
    close();
    m_prompts.show(
        QStringLiteral(
            "The record of what the scanner holds, %1, cannot be written (%2). The channels are sent without it and count as changed.")
            .arg(QDir::toNativeSeparators(m_path), reason),
        recordTitle);
}

std::optional<SentChannel> SentRecord::channel(int position) const
{
    if (!m_db)
        return std::nullopt;
    Query q(m_db, "SELECT position, frequency, lockout, delay, priority, mode, number FROM channels "
                  "WHERE position = ?");
    // No row means the channel was never sent, or was removed by sending and not yet written back
    // by sent.
    sqlite3_bind_int(q.statement, 1, position);
    if (sqlite3_step(q.statement) != SQLITE_ROW)
        return std::nullopt;
    return channelOf(q.statement);
}

QHash<int, SentChannel> SentRecord::channels() const
{
    QHash<int, SentChannel> out;
    if (!m_db)
        return out;
    Query q(m_db, "SELECT position, frequency, lockout, delay, priority, mode, number FROM channels");
    while (sqlite3_step(q.statement) == SQLITE_ROW)
        out.insert(sqlite3_column_int(q.statement, 0), channelOf(q.statement));
    return out;
}

QString SentRecord::sentAt(int position) const
{
    if (!m_db)
        return {};
    Query q(m_db, "SELECT sent_at FROM channels WHERE position = ?");
    sqlite3_bind_int(q.statement, 1, position);
    return sqlite3_step(q.statement) == SQLITE_ROW ? columnText(q.statement, 0) : QString();
}

void SentRecord::sending(int position)
{
    if (!m_db)
        return;
    // Reset before rebinding, so the prepared statement can be stepped again after its last run.
    sqlite3_reset(m_delete);
    sqlite3_bind_int(m_delete, 1, position);
    // Deleting a position that has no entry still ends in SQLITE_DONE and is not a failure.
    if (sqlite3_step(m_delete) != SQLITE_DONE)
        writeFailed();
}

void SentRecord::sent(int position, const SentChannel &c)
{
    if (!m_db)
        return;
    const QByteArray frequency = c.frequency.toUtf8();
    // UTC with milliseconds, the form sentAt returns.
    const QByteArray at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    sqlite3_reset(m_insert);
    sqlite3_bind_int(m_insert, 1, position);
    sqlite3_bind_text(m_insert, 2, frequency.constData(), int(frequency.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(m_insert, 3, c.lockout);
    sqlite3_bind_int(m_insert, 4, c.delay);
    sqlite3_bind_int(m_insert, 5, c.priority);
    sqlite3_bind_int(m_insert, 6, c.mode);
    sqlite3_bind_int64(m_insert, 7, c.number);
    sqlite3_bind_text(m_insert, 8, at.constData(), int(at.size()), SQLITE_TRANSIENT);
    // An entry lost with the power only makes its channel count as changed, so
    // this one is not synced to the disk: that would take the rest after the
    // channel's last key. The next removal that is synced takes it along.
    exec("PRAGMA synchronous=NORMAL");
    const bool written = sqlite3_step(m_insert) == SQLITE_DONE;
    // Restored even when the step failed, so the next delete from sending or forgetAll is synced
    // in full.
    exec("PRAGMA synchronous=FULL");
    if (!written)
        writeFailed();
}

void SentRecord::forgetAll()
{
    // Removes every channel entry but keeps the scanner row and the version, so the file still
    // checks as this model's record.
    if (m_db && !exec("DELETE FROM channels"))
        writeFailed();
}
