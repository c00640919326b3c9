#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_value;

// Records what the writes on one connection change, through SQLite's
// pre-update hook, so that a command's changes can be taken as a changeset
// (the session extension's format, which SQLite inverts and applies) and later
// undone or done again exactly: every field of every row, row ids included.
// Only tables with a primary key are recorded. The hook keeps each row's
// values before its first write; building the changeset reads what the rows
// hold then, so a write rolled back since is no change.
class ChangeRecorder
{
    struct Row;
    struct Table;

public:
    // Starts recording every table of the connection's main database.
    // Throws RunError when SQLite refuses.
    explicit ChangeRecorder(sqlite3 *db);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder &) = delete;
    ChangeRecorder &operator=(const ChangeRecorder &) = delete;

    // Past this many bytes a command's changes are not kept: recording stops
    // until the next take or discard, and the changes count as too large.
    static constexpr qint64 defaultLimit = 64LL * 1024 * 1024;
    void setLimit(qint64 bytes) { m_limit = bytes; }
    // Stops recording once the changes have grown past the limit; cheap
    // enough for a caller to run every thousand writes.
    void check();
    bool overflowed() const { return m_overflowed; }

    // A command's changes as recorded: each row's values before its first
    // write. The changeset of a command that only changed or deleted rows is
    // built from what the rows hold when it is first needed (an undo) or when
    // the connection closes, so the command does not pay for reading its rows
    // back. A write by another program before then leaves it unbuildable:
    // what the rows hold is no longer the command's.
    class Recorded
    {
    public:
        ~Recorded();
        bool built() const { return m_built; }
        // Rows written (built: rows changed).
        int rows() const { return m_rows; }
        // Memory held.
        qint64 bytes() const { return m_built ? qint64(m_changes.size()) : m_bytes; }
        // The changeset; empty until built, or when nothing changed in the end.
        const QByteArray &changes() const { return m_changes; }

    private:
        friend class ChangeRecorder;
        std::map<QByteArray, std::unique_ptr<Table>> m_tables;
        const ChangeRecorder *m_recorder = nullptr;
        qint64 m_dataVersion = 0;
        qint64 m_bytes = 0;
        int m_rows = 0;
        bool m_built = false;
        QByteArray m_changes;
    };

    bool hasChanges() const;
    // The memory the recorded changes hold; past the limit once recording
    // has stopped.
    qint64 pendingSize() const;
    // The changes since the last take (or discard) as a changeset, and
    // recording starts afresh.
    QByteArray take();
    // The same, left to be built later; recording starts afresh.
    std::shared_ptr<Recorded> takeRecorded();
    enum class Built { Done, ChangedElsewhere };
    // Builds the changeset of `recorded` (taken from this recorder) from what
    // its rows hold now, once. Throws RunError when the rows cannot be read.
    Built build(Recorded &recorded);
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
    // The smallest integer key of the rows it changes; -1 when there is none.
    static qint64 firstKey(const QByteArray &changeset);

    // The AUTOINCREMENT counters (sqlite_sequence) as they were when
    // recording last started, and as they are now: that table has no key, so
    // a step keeps its counters beside its changes.
    using Counters = QList<std::pair<QString, qint64>>;
    const Counters &countersAtStart() const { return m_countersAtStart; }
    Counters counters() const;
    // Puts the counters back; counters of tables not listed stay.
    void setCounters(const Counters &counters);

private:
    class Encoder;
    struct Value;
    static Value fetch(sqlite3_value *value);
    // Whether `v` encodes to the `length` bytes at `encoded`.
    static bool sameValue(const char *encoded, size_t length, const Value &v);
    static void beforeWrite(void *self, sqlite3 *db, int op, const char *database, const char *name,
                            long long oldRowid, long long newRowid);
    Table *table(const char *name);
    // Notes a row about to be written, keeping its values the first time.
    void touch(Table &t, qint64 rowid, bool existed);
    void appendTable(Encoder &out, const Table &t);
    // Takes what was recorded; recording starts afresh.
    std::shared_ptr<Recorded> takeTables();
    QByteArray buildChanges(const std::map<QByteArray, std::unique_ptr<Table>> &tables);
    // Grows whenever another connection commits to the file.
    qint64 dataVersion() const;
    // `now` holds the row's values, null for a row that no longer exists.
    static void appendChange(Encoder &out, const Table &t, const Row &r, const Value *now);

    sqlite3 *m_db;
    std::map<QByteArray, std::unique_ptr<Table>> m_tables;
    // Per table, the bytes of values and the rows the last step recorded.
    std::map<QByteArray, std::pair<size_t, size_t>> m_lastSizes;
    Table *m_lastTable = nullptr;
    qint64 m_bytes = 0;
    qint64 m_limit = defaultLimit;
    bool m_overflowed = false;
    bool m_broken = false;
    bool m_newRows = false; // rows inserted since recording started
    bool m_enabled = true;
    Counters m_countersAtStart;
    qint64 m_dataVersionAtStart = 0;
    // Taken but not built yet: built before the connection closes.
    std::vector<std::weak_ptr<Recorded>> m_unbuilt;
};
