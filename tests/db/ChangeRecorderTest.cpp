#include "db/ChangeRecorder.h"
#include "base/RunError.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A SQLite file with one keyed table of mixed storage classes, on a
// connection of the recorder's own and a second one for "another program".
struct Recorded
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("store.db"));
    sqlite3 *db = nullptr;
    sqlite3 *other = nullptr;

    Recorded()
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        exec(db,
             "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b, c REAL);"
             "INSERT INTO t VALUES (1, 'one', 1, 1.5), (2, 'two', NULL, 2.25), (5, 'five', x'00ff', 5.0);");
        sqlite3_open(file.toUtf8().constData(), &other);
    }
    ~Recorded()
    {
        sqlite3_close(other);
        sqlite3_close(db);
    }
    static void exec(sqlite3 *on, const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(on, sql, nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
    }
    // Every row with each value's storage class, as the second connection reads it.
    QStringList rows() const
    {
        QStringList out;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(
            other,
            "SELECT rowid || ':' || quote(a) || typeof(a) || ',' || quote(b) || typeof(b) || ',' "
            "|| quote(c) || typeof(c) FROM t ORDER BY rowid",
            -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
};

} // namespace

// Whatever the writes were, the inverted changeset puts every row back as it
// was, ids and storage classes included, and the changeset does them again.
TEST(ChangeRecorder, InvertedChangesPutEveryRowBackAndTheChangesDoThemAgain)
{
    struct Case
    {
        const char *name, *sql;
        int rows;
    };
    const Case cases[] = {
        {"update", "UPDATE t SET a = 'ONE', b = 1.0 WHERE id = 1", 1},
        {"delete", "DELETE FROM t WHERE id IN (2, 5)", 2},
        {"insert", "INSERT INTO t (a, b, c) VALUES ('six', x'01', NULL), ('seven', '7', 7)", 2},
        {"insert then delete of the same row",
         "INSERT INTO t VALUES (9, 'x', 1, 1); DELETE FROM t WHERE id = 9", 0},
        {"row id changed", "UPDATE t SET id = 3 WHERE id = 2", 2},
        {"several in a transaction",
         "BEGIN; UPDATE t SET c = c * 2; DELETE FROM t WHERE id = 1; INSERT INTO t VALUES (1, 'new', 0, 0); "
         "COMMIT",
         3},
        {"a rolled back write", "BEGIN; DELETE FROM t; ROLLBACK; UPDATE t SET b = 'text' WHERE id = 5", 1},
        {"update to the same values", "UPDATE t SET a = a", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        ChangeRecorder recorder(r.db);
        const QStringList before = r.rows();
        EXPECT_FALSE(recorder.hasChanges());
        Recorded::exec(r.db, c.sql);
        const QStringList after = r.rows();
        const QByteArray changes = recorder.take();
        EXPECT_EQ(ChangeRecorder::rowCount(changes), c.rows);
        EXPECT_FALSE(recorder.hasChanges());
        if (c.rows == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_GT(recorder.pendingSize() + changes.size(), 0);

        ASSERT_EQ(recorder.apply(ChangeRecorder::invert(changes)), ChangeRecorder::Applied::Done);
        EXPECT_EQ(r.rows(), before);
        ASSERT_EQ(recorder.apply(changes), ChangeRecorder::Applied::Done);
        EXPECT_EQ(r.rows(), after);
        // What an apply writes is not recorded as a change of its own.
        EXPECT_FALSE(recorder.hasChanges());
        EXPECT_TRUE(recorder.take().isEmpty());
    }
}

// A take starts afresh: the next changeset holds only what came after it, and
// a discard forgets what was recorded.
TEST(ChangeRecorder, EachTakeHoldsOnlyTheWritesSinceTheLast)
{
    Recorded r;
    ChangeRecorder recorder(r.db);
    Recorded::exec(r.db, "UPDATE t SET a = 'first' WHERE id = 1");
    const QStringList afterFirst = r.rows();
    const QByteArray first = recorder.take();
    Recorded::exec(r.db, "UPDATE t SET a = 'second' WHERE id = 2");
    EXPECT_GT(recorder.pendingSize(), 0);
    const QByteArray second = recorder.take();
    EXPECT_EQ(ChangeRecorder::rowCount(first), 1);
    EXPECT_EQ(ChangeRecorder::rowCount(second), 1);
    ASSERT_EQ(recorder.apply(ChangeRecorder::invert(second)), ChangeRecorder::Applied::Done);
    EXPECT_EQ(r.rows(), afterFirst);

    Recorded::exec(r.db, "DELETE FROM t");
    EXPECT_TRUE(recorder.hasChanges());
    recorder.discard();
    EXPECT_FALSE(recorder.hasChanges());
    EXPECT_EQ(recorder.pendingSize(), 0);
}

// Writes with recording off are not recorded, also after a take starts
// recording afresh; an apply leaves it off.
TEST(ChangeRecorder, WritesWithRecordingOffAreNotRecorded)
{
    Recorded r;
    ChangeRecorder recorder(r.db);
    recorder.setEnabled(false);
    Recorded::exec(r.db, "UPDATE t SET a = 'off' WHERE id = 1");
    EXPECT_FALSE(recorder.hasChanges());
    recorder.setEnabled(true);
    Recorded::exec(r.db, "UPDATE t SET a = 'on' WHERE id = 2");
    const QByteArray changes = recorder.take();
    EXPECT_EQ(ChangeRecorder::rowCount(changes), 1);

    recorder.setEnabled(false);
    recorder.take();
    ASSERT_EQ(recorder.apply(ChangeRecorder::invert(changes)), ChangeRecorder::Applied::Done);
    Recorded::exec(r.db, "UPDATE t SET a = 'off again' WHERE id = 5");
    EXPECT_FALSE(recorder.hasChanges());
}

// A row that is not as the changeset expects it refuses the whole changeset:
// the rows before it in the changeset are not applied either.
TEST(ChangeRecorder, AConflictAppliesNothing)
{
    struct Case
    {
        const char *name, *otherSql;
    };
    const Case cases[] = {
        {"updated row changed", "UPDATE t SET a = 'theirs' WHERE id = 5"},
        {"updated row deleted", "DELETE FROM t WHERE id = 5"},
        {"deleted row back", "INSERT INTO t VALUES (2, 'two', NULL, 2.25)"},
        {"inserted row changed", "UPDATE t SET a = 'theirs' WHERE id = 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        ChangeRecorder recorder(r.db);
        Recorded::exec(r.db, "UPDATE t SET a = 'mine' WHERE id IN (1, 5); DELETE FROM t WHERE id = 2; "
                             "INSERT INTO t VALUES (7, 'seven', 7, 7)");
        const QByteArray changes = recorder.take();
        Recorded::exec(r.other, c.otherSql);
        const QStringList changed = r.rows();
        EXPECT_EQ(recorder.apply(ChangeRecorder::invert(changes)), ChangeRecorder::Applied::Conflict);
        EXPECT_EQ(r.rows(), changed);
        EXPECT_FALSE(recorder.hasChanges());
    }
}

// A write the file refuses throws, with nothing applied.
TEST(ChangeRecorder, AFailedApplyThrowsAndAppliesNothing)
{
    Recorded r;
    ChangeRecorder recorder(r.db);
    Recorded::exec(r.db, "UPDATE t SET a = 'mine'");
    const QStringList after = r.rows();
    const QByteArray changes = recorder.take();
    // Another program holds the write lock past the busy wait.
    sqlite3_busy_timeout(r.db, 50);
    Recorded::exec(r.other, "BEGIN IMMEDIATE");
    EXPECT_THROW(recorder.apply(ChangeRecorder::invert(changes)), RunError);
    Recorded::exec(r.other, "ROLLBACK");
    EXPECT_EQ(r.rows(), after);
    EXPECT_EQ(recorder.apply(ChangeRecorder::invert(changes)), ChangeRecorder::Applied::Done);
    EXPECT_NE(r.rows(), after);
}
