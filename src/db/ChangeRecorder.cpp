#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "db/ChangeRecorder.h"

#include "base/RunError.h"
#include "db/StoreError.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

// Any row not as the changeset expects it ends the apply, which SQLite then
// rolls back whole: a step is never half undone.
int abortOnConflict(void *, int, sqlite3_changeset_iter *)
{
    return SQLITE_CHANGESET_ABORT;
}

// Values in the changeset encoding: a type byte, then the value.
enum ValueType : char { Undefined = 0, Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

// SQLite's varint at `at` (seven bits a byte, the ninth byte whole); `at`
// moves past it.
inline quint64 readVarint(const unsigned char *&at)
{
    quint64 n = 0;
    for (int k = 0; k < 9; ++k) {
        const unsigned char b = *at++;
        if (k == 8)
            return (n << 8) | b;
        n = (n << 7) | (b & 0x7f);
        if (!(b & 0x80))
            break;
    }
    return n;
}

// Where each of the `columns` values of an encoded row starts, and where the
// last ends.
void valueBounds(const char *row, int columns, std::vector<quint32> &bounds)
{
    bounds.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(row);
    quint32 i = 0;
    for (int c = 0; c < columns; ++c) {
        bounds.push_back(i);
        const unsigned char type = p[i++];
        if (type == Integer || type == Float) {
            i += 8;
        } else if (type == Text || type == Blob) {
            const unsigned char *at = p + i;
            const quint64 n = readVarint(at);
            i = quint32(at - p) + quint32(n);
        }
    }
    bounds.push_back(i);
}

} // namespace

// A value as SQLite gives it, asked for once: its type, and its bytes or bits.
struct ChangeRecorder::Value
{
    int type = SQLITE_NULL;
    const void *data = nullptr;
    quint64 size = 0; // the bytes of a text or blob, the bits of a number
};

Q_ALWAYS_INLINE ChangeRecorder::Value ChangeRecorder::fetch(sqlite3_value *value)
{
    Value v;
    v.type = value ? sqlite3_value_type(value) : SQLITE_NULL;
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
        // The blob view of a text is its bytes as stored; asking for the
        // text would copy each one to add a terminator.
        v.data = sqlite3_value_blob(value);
        v.size = quint64(sqlite3_value_bytes(value));
    } else if (v.type == SQLITE_INTEGER) {
        v.size = quint64(sqlite3_value_int64(value));
    } else if (v.type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(value);
        std::memcpy(&v.size, &d, sizeof d);
    }
    return v;
}

Q_ALWAYS_INLINE bool ChangeRecorder::sameValue(const char *encoded, size_t length, const Value &v)
{
    const auto *p = reinterpret_cast<const unsigned char *>(encoded);
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
        if (p[0] != (v.type == SQLITE_TEXT ? Text : Blob))
            return false;
        const unsigned char *at = p + 1;
        const quint64 n = readVarint(at);
        return n == v.size && size_t(at - p) + n == length && (n == 0 || std::memcmp(at, v.data, n) == 0);
    }
    if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT)
        return length == 9 && p[0] == (v.type == SQLITE_INTEGER ? Integer : Float) &&
               qFromBigEndian<quint64>(p + 1) == v.size;
    return length == 1 && p[0] == Null;
}

// A row's values being encoded: grows by doubling, written to directly.
class ChangeRecorder::Encoder
{
public:
    void reset() { m_size = 0; }
    size_t size() const { return m_size; }
    // Room for `bytes` at once: growing by doubling copies everything and
    // touches fresh memory twice.
    void expect(size_t bytes)
    {
        if (bytes > m_capacity)
            reserve(bytes - m_size);
    }
    const char *data() const { return m_data.get(); }
    void truncate(size_t size) { m_size = size; }
    QByteArray bytes() const { return QByteArray(m_data.get(), qsizetype(m_size)); }

    void byte(char c)
    {
        reserve(1);
        m_data[m_size++] = c;
    }
    void bytes(const void *data, size_t n)
    {
        reserve(n);
        if (n)
            std::memcpy(m_data.get() + m_size, data, n);
        m_size += n;
    }
    void varint(quint64 v)
    {
        if (v < 0x80) {
            byte(char(v));
            return;
        }
        // SQLite's varint: seven bits a byte, high bit set on all but the last.
        char groups[10];
        int n = 0;
        do {
            groups[n++] = char(v & 0x7f);
            v >>= 7;
        } while (v && n < 9);
        reserve(size_t(n));
        for (int i = n - 1; i >= 0; --i)
            m_data[m_size++] = char(groups[i] | (i ? 0x80 : 0));
    }
    void bigEndian(quint64 v)
    {
        const quint64 big = qToBigEndian(v);
        bytes(&big, 8);
    }
    // Appends `value` in the encoding SQLite's changesets use.
    void value(sqlite3_value *value) { this->value(fetch(value)); }
    void value(const Value &v)
    {
        if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
            const size_t n = size_t(v.size);
            reserve(n + 11);
            char *at = m_data.get() + m_size;
            *at++ = v.type == SQLITE_TEXT ? Text : Blob;
            if (n < 0x80) {
                *at++ = char(n);
            } else {
                m_size = size_t(at - m_data.get());
                varint(n);
                at = m_data.get() + m_size;
            }
            if (n)
                std::memcpy(at, v.data, n);
            m_size = size_t(at - m_data.get()) + n;
            return;
        }
        reserve(9);
        char *at = m_data.get() + m_size;
        if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) {
            at[0] = v.type == SQLITE_INTEGER ? Integer : Float;
            qToBigEndian(v.size, at + 1);
            m_size += 9;
        } else {
            at[0] = Null;
            m_size += 1;
        }
    }

private:
    void reserve(size_t more)
    {
        if (m_size + more <= m_capacity)
            return;
        // Grown without clearing: every byte up to the size is written first.
        m_capacity = std::max(m_capacity * 2, m_size + more + 256);
        std::unique_ptr<char[]> grown(new char[m_capacity]);
        if (m_size)
            std::memcpy(grown.get(), m_data.get(), m_size);
        m_data = std::move(grown);
    }
    std::unique_ptr<char[]> m_data = std::unique_ptr<char[]>(new char[1024]);
    size_t m_capacity = 1024;
    size_t m_size = 0;
};

// A row written since recording started, with its values before the first
// write when it existed then. What it holds now is read when the changes are
// taken: a write that was rolled back is then no change at all.
struct ChangeRecorder::Row
{
    qint64 rowid;
    bool existedBefore;
    // Where the values lie in the table's store of encoded values.
    size_t before = 0, beforeLength = 0;
};

struct ChangeRecorder::Table
{
    QByteArray name;
    int columns = 0;
    QByteArray keyColumns; // per column, its place in the primary key (0: none)
    bool recorded = false; // false: no primary key, or no row ids
    QHash<qint64, int> rowAt;
    std::vector<Row> rows;
    Encoder values; // every row's old values, one after the other
};

ChangeRecorder::ChangeRecorder(sqlite3 *db) : m_db(db)
{
    m_countersAtStart = counters();
    m_dataVersionAtStart = dataVersion();
    sqlite3_preupdate_hook(m_db, &ChangeRecorder::beforeWrite, this);
}

ChangeRecorder::~ChangeRecorder()
{
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    // What the rows hold now is still readable: steps not built yet are built
    // before the connection goes. Inside an unfinished transaction it would be
    // what the close rolls back; those steps stay unbuildable.
    const bool settled = sqlite3_get_autocommit(m_db) != 0;
    for (const std::weak_ptr<Recorded> &weak : m_unbuilt) {
        const std::shared_ptr<Recorded> recorded = weak.lock();
        if (!recorded || recorded->m_built)
            continue;
        try {
            if (settled)
                build(*recorded);
        } catch (const RunError &) {
        }
        recorded->m_recorder = nullptr; // unbuilt, it can no longer be built
        recorded->m_tables.clear();
    }
}

ChangeRecorder::Table *ChangeRecorder::table(const char *name)
{
    if (m_lastTable && std::strcmp(m_lastTable->name.constData(), name) == 0)
        return m_lastTable;
    const QByteArray key(name);
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        auto made = std::make_unique<Table>();
        made->name = key;
        // The session format keys rows by the declared primary key; tables
        // without one (or without row ids) stay outside, as SQLite's own
        // sessions leave them.
        sqlite3_stmt *info = nullptr;
        const QByteArray pragma = "PRAGMA main.table_info(\"" + QByteArray(key).replace('"', "\"\"") + "\")";
        bool hasKey = false;
        if (sqlite3_prepare_v2(m_db, pragma.constData(), -1, &info, nullptr) == SQLITE_OK) {
            while (sqlite3_step(info) == SQLITE_ROW) {
                const int place = sqlite3_column_int(info, 5);
                made->keyColumns.append(char(place));
                hasKey = hasKey || place > 0;
            }
        }
        sqlite3_finalize(info);
        made->columns = int(made->keyColumns.size());
        sqlite3_stmt *rowids = nullptr;
        const QByteArray probe =
            "SELECT rowid FROM main.\"" + QByteArray(key).replace('"', "\"\"") + "\" LIMIT 0";
        const bool hasRowids = sqlite3_prepare_v2(m_db, probe.constData(), -1, &rowids, nullptr) == SQLITE_OK;
        sqlite3_finalize(rowids);
        made->recorded = hasKey && hasRowids && !key.startsWith("sqlite_");
        // A command tends to write as much as the one before it on the same table.
        if (const auto last = m_lastSizes.find(key); made->recorded && last != m_lastSizes.end()) {
            made->values.expect(last->second.first);
            made->rows.reserve(last->second.second);
            made->rowAt.reserve(qsizetype(last->second.second));
        }
        found = m_tables.emplace(key, std::move(made)).first;
    }
    m_lastTable = found->second.get();
    return m_lastTable;
}

void ChangeRecorder::beforeWrite(void *self, sqlite3 *db, int op, const char *database, const char *name,
                                 sqlite3_int64 oldRowid, sqlite3_int64 newRowid)
{
    auto *recorder = static_cast<ChangeRecorder *>(self);
    if (!recorder->m_enabled || recorder->m_overflowed || recorder->m_broken ||
        std::strcmp(database, "main") != 0)
        return;
    Table *t = recorder->table(name);
    if (!t->recorded)
        return;
    if (sqlite3_preupdate_count(db) != t->columns) {
        // The table changed shape during the command: what was recorded no
        // longer describes it.
        recorder->m_broken = true;
        return;
    }
    if (op == SQLITE_INSERT) {
        recorder->touch(*t, newRowid, false);
    } else {
        recorder->touch(*t, oldRowid, true);
        if (op == SQLITE_UPDATE && newRowid != oldRowid)
            recorder->touch(*t, newRowid, false);
    }
}

void ChangeRecorder::touch(Table &t, qint64 rowid, bool existed)
{
    const qsizetype known = t.rowAt.size();
    int &slot = t.rowAt[rowid];
    if (t.rowAt.size() == known)
        return;
    slot = int(t.rows.size());
    Row r{rowid, existed};
    m_newRows = m_newRows || !existed;
    if (existed) {
        r.before = t.values.size();
        for (int c = 0; c < t.columns; ++c) {
            sqlite3_value *value = nullptr;
            if (sqlite3_preupdate_old(m_db, c, &value) != SQLITE_OK)
                value = nullptr;
            t.values.value(value);
        }
        r.beforeLength = t.values.size() - r.before;
    }
    t.rows.push_back(r);
    m_bytes += qint64(r.beforeLength + sizeof(Row) + 16);
}

void ChangeRecorder::check()
{
    if (!m_overflowed && m_bytes > m_limit) {
        // A million-row command would otherwise hold all of its rows twice.
        // Freeing what was recorded takes a while: that waits for the command's end.
        m_overflowed = true;
    }
}

bool ChangeRecorder::hasChanges() const
{
    return m_overflowed || m_broken || m_bytes > 0;
}

qint64 ChangeRecorder::pendingSize() const
{
    if (m_overflowed)
        return m_limit + 1;
    return m_bytes;
}

ChangeRecorder::Recorded::~Recorded() = default;

std::shared_ptr<ChangeRecorder::Recorded> ChangeRecorder::takeTables()
{
    if (m_broken) {
        discard();
        throw RunError(StoreError::UnrecognizedFormat,
                       QStringLiteral("A table changed its columns while its changes were recorded."));
    }
    auto recorded = std::make_shared<Recorded>();
    recorded->m_recorder = this;
    recorded->m_dataVersion = m_dataVersionAtStart;
    recorded->m_bytes = m_bytes;
    if (!m_overflowed) {
        for (auto &[name, t] : m_tables) {
            recorded->m_rows += int(t->rows.size());
            t->rowAt = {};
            if (!t->rows.empty())
                m_lastSizes[name] = {t->values.size(), t->rows.size()};
        }
        recorded->m_tables = std::move(m_tables);
    }
    discard();
    return recorded;
}

QByteArray ChangeRecorder::take()
{
    const std::shared_ptr<Recorded> recorded = takeTables();
    return buildChanges(recorded->m_tables);
}

std::shared_ptr<ChangeRecorder::Recorded> ChangeRecorder::takeRecorded()
{
    const qint64 versionAtStart = m_dataVersionAtStart;
    const bool newRows = m_newRows;
    std::shared_ptr<Recorded> recorded = takeTables();
    recorded->m_dataVersion = m_dataVersionAtStart; // as it is now
    // Another program wrote to the file while the command ran or before: the
    // rows are read now, as they are, before anything else changes. New rows
    // are read at once too: none of their values is held, so only the built
    // changeset tells whether the step fits the budget (an import). And a few
    // rows cost next to nothing to read: then a row written back as it was is
    // no change at once, and another program's writes to other rows never
    // stand in the way of undoing it.
    constexpr int fewRows = 64;
    if (newRows || recorded->m_dataVersion != versionAtStart || recorded->m_rows <= fewRows) {
        build(*recorded);
        return recorded;
    }
    std::erase_if(m_unbuilt, [](const std::weak_ptr<Recorded> &r) { return r.expired(); });
    m_unbuilt.push_back(recorded);
    return recorded;
}

ChangeRecorder::Built ChangeRecorder::build(Recorded &recorded)
{
    if (recorded.m_built)
        return Built::Done;
    if (recorded.m_recorder != this || dataVersion() != recorded.m_dataVersion)
        return Built::ChangedElsewhere;
    recorded.m_changes = buildChanges(recorded.m_tables);
    recorded.m_rows = rowCount(recorded.m_changes);
    recorded.m_tables.clear();
    recorded.m_built = true;
    return Built::Done;
}

QByteArray ChangeRecorder::buildChanges(const std::map<QByteArray, std::unique_ptr<Table>> &tables)
{
    Encoder out;
    // One read transaction for all the rows: otherwise each row read locks
    // and unlocks the file.
    const bool reading =
        sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    try {
        for (const auto &[name, t] : tables)
            appendTable(out, *t);
    } catch (...) {
        if (reading)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        throw;
    }
    if (reading)
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    return out.bytes();
}

qint64 ChangeRecorder::dataVersion() const
{
    sqlite3_stmt *query = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA main.data_version", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        version = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return version;
}

void ChangeRecorder::appendTable(Encoder &out, const Table &t)
{
    if (t.rows.empty())
        return;
    const QByteArray quoted = QByteArray(t.name).replace('"', "\"\"");
    // Rows are read back in runs of nearby ids: a cursor stepping on costs a
    // fraction of a lookup a row.
    const QByteArray sql = "SELECT rowid, * FROM main.\"" + quoted + "\" WHERE rowid BETWEEN ?1 AND ?2";
    sqlite3_stmt *now = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &now, nullptr);
    if (rc == SQLITE_OK && sqlite3_column_count(now) != t.columns + 1)
        rc = SQLITE_SCHEMA; // the table changed its columns since
    if (rc != SQLITE_OK) {
        sqlite3_finalize(now);
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Recording changes"));
    }
    const size_t header = out.size();
    out.byte('T');
    out.varint(quint64(t.columns));
    out.bytes(t.keyColumns.constData(), size_t(t.keyColumns.size()));
    out.bytes(t.name.constData(), size_t(t.name.size()) + 1);
    const size_t body = out.size();

    std::vector<const Row *> byId;
    byId.reserve(t.rows.size());
    for (const Row &r : t.rows)
        byId.push_back(&r);
    std::sort(byId.begin(), byId.end(), [](const Row *a, const Row *b) { return a->rowid < b->rowid; });
    thread_local std::vector<Value> values;
    values.resize(size_t(t.columns));
    constexpr qint64 nearby = 16; // ids apart that are still read in one run
    for (size_t first = 0; first < byId.size();) {
        size_t last = first;
        while (last + 1 < byId.size() && byId[last + 1]->rowid - byId[last]->rowid <= nearby)
            ++last;
        sqlite3_bind_int64(now, 1, byId[first]->rowid);
        sqlite3_bind_int64(now, 2, byId[last]->rowid);
        rc = sqlite3_step(now);
        for (size_t k = first; k <= last; ++k) {
            const Row &r = *byId[k];
            while (rc == SQLITE_ROW && sqlite3_column_int64(now, 0) < r.rowid)
                rc = sqlite3_step(now);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                break;
            const bool exists = rc == SQLITE_ROW && sqlite3_column_int64(now, 0) == r.rowid;
            if (exists)
                for (int c = 0; c < t.columns; ++c)
                    values[size_t(c)] = fetch(sqlite3_column_value(now, c + 1));
            appendChange(out, t, r, exists ? values.data() : nullptr);
        }
        sqlite3_reset(now);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_finalize(now);
            throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Recording changes"));
        }
        first = last + 1;
    }
    sqlite3_finalize(now);
    if (out.size() == body)
        out.truncate(header); // nothing changed in the end
}

void ChangeRecorder::appendChange(Encoder &out, const Table &t, const Row &r, const Value *now)
{
    const char *before = t.values.data() + r.before;
    const size_t columns = size_t(t.columns);
    auto deleted = [&] {
        out.byte(char(SQLITE_DELETE));
        out.byte(0);
        out.bytes(before, r.beforeLength);
    };
    auto inserted = [&] {
        out.byte(char(SQLITE_INSERT));
        out.byte(0);
        for (size_t c = 0; c < columns; ++c)
            out.value(now[c]);
    };
    if (r.existedBefore != bool(now)) {
        if (r.existedBefore)
            deleted();
        else
            inserted();
        return;
    }
    if (!r.existedBefore)
        return;
    // Compared value by value with what the row held: only what changed is
    // encoded again.
    thread_local std::vector<quint32> was;
    valueBounds(before, t.columns, was);
    thread_local std::vector<char> changed;
    changed.resize(columns);
    bool any = false;
    for (size_t c = 0; c < columns; ++c) {
        changed[c] = !sameValue(before + was[c], was[c + 1] - was[c], now[c]);
        if (changed[c] && t.keyColumns[qsizetype(c)]) {
            // A new key is a different row: out with the old, in with the new.
            deleted();
            inserted();
            return;
        }
        any = any || changed[c];
    }
    if (!any)
        return;
    // The old record holds the key and what changed; the new one what changed.
    out.byte(char(SQLITE_UPDATE));
    out.byte(0);
    for (size_t c = 0; c < columns; ++c) {
        if (t.keyColumns[qsizetype(c)] || changed[c])
            out.bytes(before + was[c], was[c + 1] - was[c]);
        else
            out.byte(Undefined);
    }
    for (size_t c = 0; c < columns; ++c) {
        if (changed[c])
            out.value(now[c]);
        else
            out.byte(Undefined);
    }
}

void ChangeRecorder::discard()
{
    // Tables are looked up again: a command may have changed the schema.
    m_tables.clear();
    m_lastTable = nullptr;
    m_bytes = 0;
    m_overflowed = false;
    m_broken = false;
    m_newRows = false;
    m_countersAtStart = counters();
    m_dataVersionAtStart = dataVersion();
}

ChangeRecorder::Applied ChangeRecorder::apply(const QByteArray &changeset)
{
    // What an undo writes is not a change of its own.
    const bool was = m_enabled;
    m_enabled = false;
    const bool ownTransaction = sqlite3_get_autocommit(m_db) != 0;
    const int rc =
        sqlite3changeset_apply(m_db, int(changeset.size()), const_cast<char *>(changeset.constData()),
                               nullptr, abortOnConflict, nullptr);
    // A commit the disk refused leaves the apply's transaction open, and every
    // later change would go into it and never reach the file.
    if (rc != SQLITE_OK && ownTransaction && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_enabled = was;
    if (rc == SQLITE_ABORT)
        return Applied::Conflict;
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(m_db, rc, QStringLiteral("Undoing a change"));
    return Applied::Done;
}

void ChangeRecorder::setEnabled(bool on)
{
    m_enabled = on;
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
