#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_session;

// Records what the writes on one connection change, with SQLite's session
// extension, so that a command's changes can be taken as a changeset and
// later undone or done again exactly: every field of every row, row ids
// included. Only tables with a primary key are recorded.
class ChangeRecorder
{
public:
    // Starts recording every table of the connection's main database.
    // Throws RunError when SQLite refuses.
    explicit ChangeRecorder(sqlite3 *db);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder &) = delete;
    ChangeRecorder &operator=(const ChangeRecorder &) = delete;

    bool hasChanges() const;
    // About how many bytes the changes would take as a changeset, known
    // without building it.
    qint64 pendingSize() const;
    // The changes since the last take (or discard) as a changeset, and
    // recording starts afresh.
    QByteArray take();
    // Forgets what was recorded.
    void discard();

    enum class Applied { Done, Conflict };
    // Applies `changeset` with recording off. On any conflict (a row not as
    // the changeset expects it) nothing is applied. Throws RunError on other
    // failures, with nothing applied either.
    Applied apply(const QByteArray &changeset);

    // Recording off (and back on) for measuring what recording costs.
    void setEnabled(bool on);

    static QByteArray invert(const QByteArray &changeset);
    // Rows the changeset inserts, updates or deletes.
    static int rowCount(const QByteArray &changeset);

private:
    void start();

    sqlite3 *m_db;
    sqlite3_session *m_session = nullptr;
    bool m_enabled = true;
};
