#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "db/ChangeRecorder.h"

#include "base/RunError.h"
#include "db/StoreError.h"

#include <sqlite3.h>

namespace {

// Any row not as the changeset expects it ends the apply, which SQLite then
// rolls back whole: a step is never half undone.
int abortOnConflict(void *, int, sqlite3_changeset_iter *)
{
    return SQLITE_CHANGESET_ABORT;
}

} // namespace

ChangeRecorder::ChangeRecorder(sqlite3 *db) : m_db(db)
{
    start();
}

ChangeRecorder::~ChangeRecorder()
{
    if (m_session)
        sqlite3session_delete(m_session);
}

void ChangeRecorder::start()
{
    m_countersAtStart = counters();
    sqlite3_session *session = nullptr;
    int rc = sqlite3session_create(m_db, "main", &session);
    if (rc == SQLITE_OK) {
        int on = 1;
        rc = sqlite3session_object_config(session, SQLITE_SESSION_OBJCONFIG_SIZE, &on);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3session_attach(session, nullptr);
    if (rc == SQLITE_OK && !m_enabled)
        sqlite3session_enable(session, 0);
    if (rc != SQLITE_OK) {
        if (session)
            sqlite3session_delete(session);
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Recording changes"));
    }
    m_session = session;
}

void ChangeRecorder::check()
{
    if (!m_session)
        return;
    if (!m_overflowed && (sqlite3session_changeset_size(m_session) > m_limit ||
                          sqlite3session_memory_used(m_session) > m_limit)) {
        // A million-row command would otherwise hold all of its rows twice.
        // Freeing what was recorded takes a while: that waits for the command's end.
        sqlite3session_enable(m_session, 0);
        m_overflowed = true;
    }
}

bool ChangeRecorder::hasChanges() const
{
    return m_overflowed || (m_session && !sqlite3session_isempty(m_session));
}

qint64 ChangeRecorder::pendingSize() const
{
    if (m_overflowed)
        return m_limit + 1;
    return m_session ? sqlite3session_changeset_size(m_session) : 0;
}

QByteArray ChangeRecorder::take()
{
    QByteArray changes;
    if (!m_overflowed && m_session && !sqlite3session_isempty(m_session)) {
        int size = 0;
        void *data = nullptr;
        const int rc = sqlite3session_changeset(m_session, &size, &data);
        if (rc != SQLITE_OK) {
            sqlite3_free(data);
            discard();
            throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Recording changes"));
        }
        changes = QByteArray(static_cast<const char *>(data), size);
        sqlite3_free(data);
    }
    discard();
    return changes;
}

void ChangeRecorder::discard()
{
    if (m_session) {
        sqlite3session_delete(m_session);
        m_session = nullptr;
    }
    m_overflowed = false;
    start();
}

ChangeRecorder::Applied ChangeRecorder::apply(const QByteArray &changeset)
{
    // What an undo writes is not a change of its own.
    if (m_session)
        sqlite3session_enable(m_session, 0);
    const bool ownTransaction = sqlite3_get_autocommit(m_db) != 0;
    const int rc =
        sqlite3changeset_apply(m_db, int(changeset.size()), const_cast<char *>(changeset.constData()),
                               nullptr, abortOnConflict, nullptr);
    // A commit the disk refused leaves the apply's transaction open, and every
    // later change would go into it and never reach the file.
    if (rc != SQLITE_OK && ownTransaction && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_session)
        sqlite3session_enable(m_session, m_enabled && !m_overflowed ? 1 : 0);
    if (rc == SQLITE_ABORT)
        return Applied::Conflict;
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Undoing a change"));
    return Applied::Done;
}

void ChangeRecorder::setEnabled(bool on)
{
    m_enabled = on;
    if (m_session)
        sqlite3session_enable(m_session, on && !m_overflowed ? 1 : 0);
}

QByteArray ChangeRecorder::invert(const QByteArray &changeset)
{
    int size = 0;
    void *data = nullptr;
    const int rc = sqlite3changeset_invert(int(changeset.size()), changeset.constData(), &size, &data);
    if (rc != SQLITE_OK) {
        sqlite3_free(data);
        throw RunError(StoreError::UnrecognizedFormat,
                       QStringLiteral("A recorded change could not be reversed."));
    }
    QByteArray inverted(static_cast<const char *>(data), size);
    sqlite3_free(data);
    return inverted;
}

int ChangeRecorder::rowCount(const QByteArray &changeset)
{
    sqlite3_changeset_iter *it = nullptr;
    if (sqlite3changeset_start(&it, int(changeset.size()), const_cast<char *>(changeset.constData())) !=
        SQLITE_OK)
        return 0;
    int rows = 0;
    while (sqlite3changeset_next(it) == SQLITE_ROW)
        ++rows;
    sqlite3changeset_finalize(it);
    return rows;
}

qint64 ChangeRecorder::firstKey(const QByteArray &changeset)
{
    sqlite3_changeset_iter *it = nullptr;
    if (sqlite3changeset_start(&it, int(changeset.size()), const_cast<char *>(changeset.constData())) !=
        SQLITE_OK)
        return -1;
    qint64 first = -1;
    while (sqlite3changeset_next(it) == SQLITE_ROW) {
        const char *table = nullptr;
        int columns = 0;
        int op = 0;
        int indirect = 0;
        unsigned char *keys = nullptr;
        int keyColumns = 0;
        if (sqlite3changeset_op(it, &table, &columns, &op, &indirect) != SQLITE_OK ||
            sqlite3changeset_pk(it, &keys, &keyColumns) != SQLITE_OK)
            continue;
        for (int c = 0; c < keyColumns; ++c) {
            if (!keys[c])
                continue;
            sqlite3_value *value = nullptr;
            const int rc = op == SQLITE_INSERT ? sqlite3changeset_new(it, c, &value)
                                               : sqlite3changeset_old(it, c, &value);
            if (rc == SQLITE_OK && value && sqlite3_value_type(value) == SQLITE_INTEGER) {
                const qint64 key = sqlite3_value_int64(value);
                if (first < 0 || key < first)
                    first = key;
            }
            break;
        }
    }
    sqlite3changeset_finalize(it);
    return first;
}

ChangeRecorder::Counters ChangeRecorder::counters() const
{
    Counters out;
    sqlite3_stmt *query = nullptr;
    // A file without AUTOINCREMENT tables has no sqlite_sequence at all.
    if (sqlite3_prepare_v2(m_db, "SELECT name, seq FROM sqlite_sequence ORDER BY name", -1, &query,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            out.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0))),
                        sqlite3_column_int64(query, 1)});
    }
    sqlite3_finalize(query);
    return out;
}

void ChangeRecorder::setCounters(const Counters &counters)
{
    sqlite3_stmt *update = nullptr;
    if (sqlite3_prepare_v2(m_db, "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1", -1, &update,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(update);
        return;
    }
    for (const auto &[table, value] : counters) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(update, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, value);
        const int rc = sqlite3_step(update);
        sqlite3_reset(update);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(update);
            throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Undoing a change"));
        }
    }
    sqlite3_finalize(update);
}
