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

bool ChangeRecorder::hasChanges() const
{
    return m_session && !sqlite3session_isempty(m_session);
}

qint64 ChangeRecorder::pendingSize() const
{
    return m_session ? sqlite3session_changeset_size(m_session) : 0;
}

QByteArray ChangeRecorder::take()
{
    QByteArray changes;
    if (hasChanges()) {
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
    start();
}

ChangeRecorder::Applied ChangeRecorder::apply(const QByteArray &changeset)
{
    // What an undo writes is not a change of its own.
    if (m_session)
        sqlite3session_enable(m_session, 0);
    const int rc =
        sqlite3changeset_apply(m_db, int(changeset.size()), const_cast<char *>(changeset.constData()),
                               nullptr, abortOnConflict, nullptr);
    if (m_session)
        sqlite3session_enable(m_session, m_enabled ? 1 : 0);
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
        sqlite3session_enable(m_session, on ? 1 : 0);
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
