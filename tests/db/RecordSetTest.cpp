/*
 * Checks RecordSet's cursor, field reads and writes against a station store made afresh in a
 * temporary directory for each test. The fixture opens a DataSource on the whole table. Each test
 * then drives the set's moves, edits, deletes, finds and bookmarks, and checks the error number
 * every refused call raises. Results are read back through the same set, through a second
 * DataSource on the same file, or straight from the file with queryColumn. This shows what was
 * actually written and that other readers see the change.
 */
#include "store/StationStore.h"
#include "support/ErrorOf.h"

#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture holding one temporary store and one DataSource per test; every test starts on the first
// of the same four stations.
class RecordSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only KB2 is built without the trailing flag; the FindFirst test shows that flag is
        // Priority, so three stations start with Priority set. KB2's County is given as an empty
        // text and reads back null.
        createStationStore(path,
                           {
                               {"154.4300", "KA1", "Fire", "Boston", "Suffolk", "MA", "PF", true},
                               {"155.4750", "KB2", "Police", "Newton", "", "MA", "PP"},
                               {"162.5500", "WXJ39", "Weather", "Worcester", "Worcester", "MA", "WX", true},
                               {"50.0", "KC3", "Club", "Princeton", "Mercer", "NJ", "AM", true},
                           });
        // Opening the bare table name leaves the cursor on the first record in table order, which
        // the position checks rely on.
        open(QStringLiteral("DefaultTable"));
    }

    // Refresh reuses the same RecordSet object, as the refresh test checks, so references returned
    // earlier stay usable after another open.
    RecordSet &open(const QString &source)
    {
        data.setDatabaseName(path);
        data.setRecordSource(source);
        data.Refresh();
        return data.Recordset();
    }

    RecordSet &rs() { return data.Recordset(); }
    // Reads Callsign from the current record, so it raises the same errors as any field read when
    // there is no current record.
    QString callsign() { return rs().field(QStringLiteral("Callsign")).toString(); }
    // Reads one column straight from the store file, bypassing both DataSources, to show what was
    // actually written.
    QStringList stored(const QString &sql) { return queryColumn(path, sql); }

    // Declared before path because path's initializer calls dir.filePath; members are built in
    // declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stations.mdb"));
    // Declared last, so it is destroyed before dir and the store is closed before the temporary
    // directory goes away.
    DataSource data;
};

TEST_F(RecordSetTest, MovesFollowTheBeginningAndEndRules)
{
    RecordSet &r = rs();
    EXPECT_EQ(r.RecordCount(), 4);
    EXPECT_EQ(r.AbsolutePosition(), 0);
    EXPECT_FALSE(r.isBOF());
    EXPECT_FALSE(r.isEOF());

    // Stepping back from the first record leaves the set before the start: BOF is true, the
    // position is -1 and there is no current record.
    r.MovePrevious();
    EXPECT_TRUE(r.isBOF());
    EXPECT_EQ(r.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { r.field(0); }), 3021);
    EXPECT_EQ(errorOf([&] { r.MovePrevious(); }), 3021);
    // From BOF one step forward lands on the first record again.
    r.MoveNext();
    EXPECT_EQ(callsign(), "KA1");

    r.MoveLast();
    EXPECT_EQ(callsign(), "KC3");
    EXPECT_EQ(r.AbsolutePosition(), 3);
    // One step past the last record sets EOF but not BOF; the next step forward raises 3021.
    r.MoveNext();
    EXPECT_TRUE(r.isEOF());
    EXPECT_FALSE(r.isBOF());
    EXPECT_EQ(errorOf([&] { r.MoveNext(); }), 3021);
    r.MovePrevious();
    EXPECT_EQ(callsign(), "KC3");

    r.setAbsolutePosition(2);
    EXPECT_EQ(callsign(), "WXJ39");
    // Positions run from 0 to RecordCount-1, here 0 to 3; a refused position leaves the cursor on
    // WXJ39, as the next check shows.
    EXPECT_EQ(errorOf([&] { r.setAbsolutePosition(4); }), 3001);
    EXPECT_EQ(errorOf([&] { r.setAbsolutePosition(-1); }), 3001);
    EXPECT_EQ(callsign(), "WXJ39");

    // A set with no rows is at both BOF and EOF at once, and every kind of move raises 3021.
    RecordSet &empty = open(QStringLiteral("SELECT * From DefaultTable WHERE State = 'TX';"));
    EXPECT_TRUE(empty.isBOF());
    EXPECT_TRUE(empty.isEOF());
    EXPECT_EQ(empty.RecordCount(), 0);
    for (const auto &move :
         std::vector<std::function<void()>>{[&] { empty.MoveFirst(); }, [&] { empty.MoveLast(); },
                                            [&] { empty.MoveNext(); }, [&] { empty.MovePrevious(); }})
        EXPECT_EQ(errorOf(move), 3021);
}

TEST_F(RecordSetTest, FieldsReadBackWithTheKindOfTheirColumn)
{
    RecordSet &r = rs();
    r.setAbsolutePosition(1);
    // KB2's row has 22 columns, so the valid ordinals are 0 to 21.
    EXPECT_EQ(r.fieldCount(), 22);
    EXPECT_EQ(r.fieldName(0), "Frequency");
    // Name lookup ignores case, so dba_name finds the DBA_Name column, and an unknown name gives
    // -1 instead of raising.
    EXPECT_EQ(r.fieldOrdinal(QStringLiteral("dba_name")), 2);
    EXPECT_EQ(r.fieldOrdinal(QStringLiteral("NumFreq")), -1);

    // Each value comes back with the type of its column: text stays a QString even when it holds
    // digits.
    const QVariant frequency = r.field(QStringLiteral("Frequency"));
    EXPECT_EQ(frequency.typeId(), QMetaType::QString);
    EXPECT_EQ(frequency.toString(), "155.4750");
    const QVariant priority = r.field(QStringLiteral("Priority"));
    EXPECT_EQ(priority.typeId(), QMetaType::Bool);
    EXPECT_FALSE(priority.toBool());
    // Moving back one row to KA1 shows the yes/no column reads true where the store was built with
    // the flag set.
    r.MovePrevious();
    EXPECT_TRUE(r.field(QStringLiteral("Priority")).toBool());
    r.MoveNext();
    const QVariant mode = r.field(QStringLiteral("Mode"));
    EXPECT_EQ(mode.typeId(), QMetaType::Int);
    EXPECT_EQ(mode.toInt(), 0);
    EXPECT_EQ(r.field(QStringLiteral("Channel")).typeId(), QMetaType::Int);
    // The empty County given for KB2 and the PLTone never given both read as null, not as an empty
    // string.
    EXPECT_TRUE(r.field(QStringLiteral("County")).isNull());
    EXPECT_TRUE(r.field(QStringLiteral("PLTone")).isNull());

    // The same number, 3265, covers an unknown name, an ordinal one past the last (22) and a
    // negative ordinal.
    EXPECT_EQ(errorOf([&] { r.field(QStringLiteral("NumFreq")); }), 3265);
    EXPECT_EQ(errorOf([&] { r.field(22); }), 3265);
    EXPECT_EQ(errorOf([&] { r.fieldName(-1); }), 3265);
}

TEST_F(RecordSetTest, AddNewAppendsTheRecordAndKeepsTheCurrentOne)
{
    RecordSet &r = rs();
    r.setAbsolutePosition(1);
    // AddNew starts a new record buffer while the set stays on KB2 underneath.
    r.AddNew();
    // A new record shows the table's defaults until it is written.
    EXPECT_EQ(r.field(QStringLiteral("Lockout")), QVariant(false));
    EXPECT_EQ(r.field(QStringLiteral("Mode")), QVariant(0));
    // Channel stays null until Update, when the store assigns it; the counter case in the refusal
    // test shows it cannot be written.
    EXPECT_TRUE(r.field(QStringLiteral("Channel")).isNull());
    r.setField(QStringLiteral("Frequency"), QStringLiteral("146.5200"));
    r.setField(QStringLiteral("Priority"), true);
    r.setField(QStringLiteral("Delay"), -1);
    // Text bound for a number column is converted, so " 2 " with spaces is stored as the integer
    // 2.
    r.setField(QStringLiteral("Mode"), QStringLiteral(" 2 "));
    r.setField(QStringLiteral("Spare5"), 2.5);
    // A number bound for a text column is stored as its text, read back as "162.55".
    r.setField(QStringLiteral("City"), 162.55);
    r.Update();

    // After Update the cursor stays on the record it was on before AddNew, not on the new one.
    EXPECT_EQ(r.AbsolutePosition(), 1);
    EXPECT_EQ(callsign(), "KB2");
    EXPECT_EQ(r.RecordCount(), 5);
    // lastModified gives a bookmark for the appended record, which sits at the end of the set,
    // position 4 of 0 to 4.
    r.setBookmark(r.lastModified());
    EXPECT_EQ(r.AbsolutePosition(), 4);
    EXPECT_EQ(r.field(QStringLiteral("Frequency")).toString(), "146.5200");
    EXPECT_EQ(r.field(QStringLiteral("Priority")), QVariant(true));
    EXPECT_EQ(r.field(QStringLiteral("Mode")), QVariant(2));
    EXPECT_EQ(r.field(QStringLiteral("Spare5")), QVariant(2)); // halves go to the even neighbour
    EXPECT_EQ(r.field(QStringLiteral("City")), QVariant(QStringLiteral("162.55")));
    // The store gave the new row Channel 5, one more than the four rows made in SetUp.
    EXPECT_EQ(r.field(QStringLiteral("Channel")).toInt(), 5);

    // Yes/no fields hold -1 for yes in the file.
    EXPECT_EQ(stored(QStringLiteral("SELECT Priority || ',' || Delay || ',' || Lockout FROM DefaultTable "
                                    "WHERE Frequency = '146.5200'")),
              QStringList{"-1,-1,0"});

    // Adding to an empty set keeps the cursor at its ends until it moves.
    RecordSet &empty = open(QStringLiteral("SELECT * From DefaultTable WHERE State = 'TX';"));
    empty.AddNew();
    empty.setField(0, QStringLiteral("121.5000"));
    empty.Update();
    EXPECT_EQ(empty.RecordCount(), 1);
    // The new record is counted, yet the cursor stays at the ends until a move brings it onto the
    // record.
    EXPECT_TRUE(empty.isBOF());
    empty.MoveFirst();
    EXPECT_EQ(empty.field(0).toString(), "121.5000");
}

// Updates one field of WXJ39 and checks that the other three rows keep their cities in the file.
TEST_F(RecordSetTest, EditUpdateWritesOnlyTheCurrentRow)
{
    RecordSet &r = rs();
    r.setAbsolutePosition(2);
    r.Edit();
    r.setField(QStringLiteral("City"), QStringLiteral("Quincy"));
    EXPECT_EQ(r.field(QStringLiteral("City")).toString(), "Quincy");
    r.Update();
    // After an Edit the last modified record is the current one, so both bookmarks are equal.
    EXPECT_EQ(r.lastModified(), r.Bookmark());
    EXPECT_EQ(stored(QStringLiteral("SELECT City FROM DefaultTable ORDER BY rowid")),
              (QStringList{"Boston", "Newton", "Quincy", "Princeton"}));

    // A move drops an edit that was not written.
    r.Edit();
    r.setField(QStringLiteral("City"), QStringLiteral("Lost"));
    r.MoveFirst();
    r.setAbsolutePosition(2);
    EXPECT_EQ(r.field(QStringLiteral("City")).toString(), "Quincy");
    // The move dropped the pending edit, so there is nothing left for Update to write.
    EXPECT_EQ(errorOf([&] { r.Update(); }), 3020);
}

// Each refused call raises its own number and leaves the file as it was.
TEST_F(RecordSetTest, RefusedWritesRaiseTheirNumbersAndWriteNothing)
{
    RecordSet &r = rs();
    const struct
    {
        const char *what;
        std::function<void()> action;
        // The number the action must raise: 3020, 3027, 13, 6, 3315 or 3021.
        int number;
    } cases[] = {
        {"field set outside AddNew/Edit", [&] { r.setField(0, QStringLiteral("1.0")); }, 3020},
        {"update outside AddNew/Edit", [&] { r.Update(); }, 3020},
        {"counter written",
         [&] {
             r.Edit();
             r.setField(QStringLiteral("Channel"), 9);
         },
         3027},
        {"text into a number",
         [&] {
             r.Edit();
             r.setField(QStringLiteral("Mode"), QStringLiteral("AM"));
         },
         13},
        {"too large for a small integer",
         [&] {
             r.Edit();
             r.setField(QStringLiteral("Mode"), 40000);
         },
         6},
        {"text into a yes/no",
         [&] {
             r.Edit();
             r.setField(QStringLiteral("Priority"), QStringLiteral("maybe"));
         },
         13},
        {"zero-length frequency",
         [&] {
             r.Edit();
             r.setField(QStringLiteral("Frequency"), QString());
             r.Update();
         },
         3315},
        {"zero-length frequency in a new record",
         [&] {
             r.AddNew();
             r.setField(QStringLiteral("Frequency"), QStringLiteral(""));
             r.Update();
         },
         3315},
        {"edit at the end",
         [&] {
             r.MoveLast();
             r.MoveNext();
             r.Edit();
         },
         3021},
    };
    // Each case starts from the first record, so the edit cases all target KA1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        r.MoveFirst();
        EXPECT_EQ(errorOf(c.action), c.number);
        // Drops any buffer a failed case left open, so the next case starts with no edit pending.
        r.cancelUpdate();
    }
    // Four rows, KA1's frequency still the smallest, and no Mode above 0 show that none of the
    // attempted writes reached the file.
    EXPECT_EQ(stored(QStringLiteral(
                  "SELECT count(*) || ',' || min(Frequency) || ',' || max(Mode) FROM DefaultTable")),
              QStringList{"4,154.4300,0"});
}

// After a delete the cursor points at a hole: no current record, yet not at either end.
TEST_F(RecordSetTest, DeleteLeavesTheCursorOnTheDeletedPositionUntilItMoves)
{
    RecordSet &r = rs();
    r.setAbsolutePosition(1);
    const QVariant deleted = r.Bookmark();
    // KB2 at position 1 is removed, leaving KA1, WXJ39 and KC3.
    r.Delete();
    EXPECT_EQ(errorOf([&] { r.field(0); }), 3167);
    EXPECT_EQ(errorOf([&] { r.Edit(); }), 3167);
    EXPECT_EQ(errorOf([&] { r.Delete(); }), 3167);
    // The set has no position while on the hole, but RecordCount already drops to 3.
    EXPECT_EQ(r.AbsolutePosition(), -1);
    EXPECT_FALSE(r.isBOF());
    EXPECT_FALSE(r.isEOF());
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { r.setBookmark(deleted); }), 3167);
    // The next move lands on the row after the hole, WXJ39, which moves up from position 2 to
    // position 1.
    r.MoveNext();
    EXPECT_EQ(callsign(), "WXJ39");
    EXPECT_EQ(r.AbsolutePosition(), 1);
    // valueAt reads Callsign by row and column without moving the cursor, and shows the same
    // renumbering.
    EXPECT_EQ(r.valueAt(1, 1).toString(), "WXJ39");

    // The last record deleted: the next move reaches the end, the previous one the row before.
    r.MoveLast();
    // Deleting KC3, the last row, leaves WXJ39 as the row just before the hole.
    r.Delete();
    r.MoveNext();
    EXPECT_TRUE(r.isEOF());
    r.MovePrevious();
    EXPECT_EQ(callsign(), "WXJ39");

    // Emptied by deletion: both ends once the cursor moves.
    r.MoveFirst();
    // KA1 is deleted, the move reaches WXJ39, and that is deleted too; the following move finds no
    // rows and sets both ends.
    r.Delete();
    r.MoveNext();
    r.Delete();
    r.MoveNext();
    EXPECT_TRUE(r.isBOF());
    EXPECT_TRUE(r.isEOF());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM DefaultTable")), QStringList{"0"});
}

// Positions must stay in step after many deletes interleaved with moves in a sorted set.
TEST_F(RecordSetTest, DeletingEveryOtherRowKeepsPositionsInStep)
{
    // Adds 96 rows with frequencies 1 to 96, giving 100 rows in all.
    execOnStore(path,
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 96) "
                               "INSERT INTO DefaultTable (Frequency, Callsign) SELECT i, 'C' || i FROM n"));
    // The inserted 50 and KC3's 50.0 have the same val, so their order depends on the rowid
    // tie-break.
    RecordSet &r = open(QStringLiteral("SELECT * From DefaultTable Order by val(Frequency) DESC;"));
    ASSERT_EQ(r.RecordCount(), 100);
    // Each pass deletes the current row, steps onto the next row, which survives, and then onto
    // the one after, which is deleted next. Rows at positions 0, 2, 4 and so on are deleted, 50 in
    // all.
    while (!r.isEOF()) {
        r.Delete();
        r.MoveNext();
        if (!r.isEOF())
            r.MoveNext();
    }
    ASSERT_EQ(r.RecordCount(), 50);
    // Sorting by the numeric value descending, then by rowid, lists the rows in the same order as
    // the set, including the 50 tie.
    const QStringList all = stored(
        QStringLiteral("SELECT Frequency FROM DefaultTable ORDER BY CAST(Frequency AS REAL) DESC, rowid"));
    EXPECT_EQ(all.size(), 50);
    r.MoveFirst();
    // Checks the cursor's position, its field read and a valueAt read at every one of the 50
    // positions.
    for (int p = 0; p < 50; ++p) {
        EXPECT_EQ(r.AbsolutePosition(), p);
        EXPECT_EQ(r.field(0).toString(), all[p]);
        EXPECT_EQ(r.valueAt(p, 0).toString(), all[p]);
        r.MoveNext();
    }
    r.setAbsolutePosition(37);
    EXPECT_EQ(r.field(0).toString(), all[37]);
}

TEST_F(RecordSetTest, FindFirstAndFindNextVisitTheMatchesInOrder)
{
    // The priority reset loop: clear every record whose Priority is True.
    RecordSet &r = rs();
    QStringList visited;
    // Each match is cleared before FindNext, so FindNext searches on from the current record; it
    // never comes back to a row already cleared.
    r.FindFirst(QStringLiteral("Priority = True"));
    while (!r.NoMatch()) {
        visited.append(callsign());
        r.Edit();
        r.setField(QStringLiteral("Priority"), false);
        r.Update();
        r.FindNext(QStringLiteral("Priority = True"));
    }
    EXPECT_EQ(visited, (QStringList{"KA1", "WXJ39", "KC3"}));
    EXPECT_EQ(callsign(), "KC3"); // no match leaves the cursor where it was
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM DefaultTable WHERE Priority <> 0")),
              QStringList{"0"});

    // In a sorted set the matches come in the set's order.
    RecordSet &sorted = open(QStringLiteral("SELECT * From DefaultTable Order by val(Frequency) DESC;"));
    // The text comparison ignores case, so 'ma' matches MA. Of the MA rows only KB2 (155.4750) and
    // KA1 (154.4300) are below 160, and the descending sort puts KB2 first.
    sorted.FindFirst(QStringLiteral("State = 'ma' and val(Frequency) < 160"));
    EXPECT_EQ(callsign(), "KB2");
    sorted.FindNext(QStringLiteral("State = 'ma' and val(Frequency) < 160"));
    EXPECT_EQ(callsign(), "KA1");
    sorted.FindNext(QStringLiteral("State = 'ma' and val(Frequency) < 160"));
    EXPECT_TRUE(sorted.NoMatch());
    EXPECT_EQ(callsign(), "KA1");
    // Like uses * as its wildcard and ignores case, so 'wor*' finds Worcester.
    sorted.FindFirst(QStringLiteral("[City] Like 'wor*'"));
    EXPECT_FALSE(sorted.NoMatch());
    EXPECT_EQ(callsign(), "WXJ39");

    // An incomplete criterion raises 3075 and an unknown field raises 3061.
    EXPECT_EQ(errorOf([&] { sorted.FindFirst(QStringLiteral("Priority = ")); }), 3075);
    EXPECT_EQ(errorOf([&] { sorted.FindFirst(QStringLiteral("Importance = True")); }), 3061);
}

// Looks up a description by number in a separate table opened by its bare name.
TEST_F(RecordSetTest, FindsAnErrorExplanationByNumber)
{
    execOnStore(path,
                QStringLiteral("CREATE TABLE ERR (ErrorNum INTEGER, Description TEXT COLLATE NOCASE);"
                               "INSERT INTO ERR VALUES (53, 'File not found.'), (3021, 'No current record.'),"
                               "(50000, 'General.')"));
    // ERR has a Description column declared NOCASE; opening it by its bare name gives every row in
    // table order.
    RecordSet &r = open(QStringLiteral("ERR"));
    r.MoveFirst();
    r.FindFirst(QStringLiteral("ErrorNum = 3021"));
    EXPECT_FALSE(r.NoMatch());
    EXPECT_EQ(r.field(QStringLiteral("Description")).toString(), "No current record.");
    // A failed search leaves the cursor on the 3021 row found before.
    r.FindFirst(QStringLiteral("ErrorNum = 99"));
    EXPECT_TRUE(r.NoMatch());
    EXPECT_EQ(r.field(QStringLiteral("ErrorNum")).toInt(), 3021);
}

TEST_F(RecordSetTest, BookmarksReturnToTheirRecords)
{
    // Sorted by val this is KC3, KA1, KB2, WXJ39, so position 2 is KB2.
    RecordSet &r = open(QStringLiteral("SELECT * From DefaultTable Order by val(Frequency);"));
    r.setAbsolutePosition(2);
    const QVariant mark = r.Bookmark();
    r.MoveFirst();
    r.setBookmark(mark);
    EXPECT_EQ(r.AbsolutePosition(), 2);
    EXPECT_EQ(callsign(), "KB2");
    // An unknown row number, a text and a null are all refused with 3001, and the cursor stays on
    // KB2.
    EXPECT_EQ(errorOf([&] { r.setBookmark(QVariant(99999)); }), 3001);
    EXPECT_EQ(errorOf([&] { r.setBookmark(QVariant(QStringLiteral("mark"))); }), 3001);
    EXPECT_EQ(errorOf([&] { r.setBookmark(QVariant()); }), 3001);
    EXPECT_EQ(callsign(), "KB2");
}

TEST_F(RecordSetTest, GridReadsSeeWritesMadeThroughAnotherDataSource)
{
    RecordSet &grid = rs();
    // Field 3 is City; valueAt reads row 3 (KC3) without moving the cursor off position 0.
    EXPECT_EQ(grid.valueAt(3, 3).toString(), "Princeton");
    EXPECT_EQ(grid.AbsolutePosition(), 0);

    DataSource other;
    other.setDatabaseName(path);
    other.setRecordSource(QStringLiteral("SELECT * From DefaultTable WHERE State = 'NJ';"));
    other.Refresh();
    other.Recordset().Edit();
    other.Recordset().setField(QStringLiteral("City"), QStringLiteral("Camden"));
    other.Recordset().Update();

    // The grid reads the store again, so it shows the other source's write without a Refresh.
    EXPECT_EQ(grid.valueAt(3, 3).toString(), "Camden");
    other.Recordset().Delete();
    // A row deleted elsewhere reads as null through valueAt, not as an error.
    EXPECT_TRUE(grid.valueAt(3, 3).isNull());
    grid.MoveLast();
    // A field read on the current record, however, raises 3167 once the row is gone.
    EXPECT_EQ(errorOf([&] { grid.field(0); }), 3167);
}

TEST_F(RecordSetTest, RefreshKeepsTheSameRecordSetObject)
{
    RecordSet *before = &rs();
    data.setRecordSource(QStringLiteral("SELECT * From DefaultTable WHERE State = 'NJ';"));
    data.Refresh();
    // Refresh rebuilds the rows from the new source inside the same object, so the pointer taken
    // before still refers to the live set.
    EXPECT_EQ(&rs(), before);
    EXPECT_EQ(before->RecordCount(), 1);
    EXPECT_EQ(callsign(), "KC3");
    // After Close a move raises some nonzero error; the exact number is not checked.
    before->Close();
    EXPECT_NE(errorOf([&] { before->MoveFirst(); }), 0);
    // A later Refresh makes the closed object usable again.
    data.Refresh();
    EXPECT_EQ(before->RecordCount(), 1);
}

// A walk that reads one field of each record gets exactly what a whole-row
// read gives, and sees every write made since, through this set or another.
TEST_F(RecordSetTest, OneFieldReadsMatchWholeRowReads)
{
    // A second source on the same table gives whole-row reads to compare with.
    DataSource other;
    other.setDatabaseName(path);
    other.setRecordSource(QStringLiteral("DefaultTable"));
    other.Refresh();
    RecordSet &whole = other.Recordset();
    RecordSet &r = rs();
    // Compares both ways of reading r, one field at a time down the rows and every field of each
    // row, with whole's valueAt, checking value and type.
    const auto sameAsWholeRows = [&](const char *when) {
        // Field by field across the rows (each read alone), then row by row (all fields).
        for (int f = 0; f < r.fieldCount(); ++f) {
            r.MoveFirst();
            for (int p = 0; !r.isEOF(); ++p, r.MoveNext()) {
                const QVariant one = r.field(f);
                EXPECT_EQ(one.typeId(), whole.valueAt(p, f).typeId())
                    << when << " field " << f << " row " << p;
                EXPECT_EQ(one, whole.valueAt(p, f)) << when << " field " << f << " row " << p;
            }
        }
        r.MoveFirst();
        for (int p = 0; !r.isEOF(); ++p, r.MoveNext())
            for (int f = 0; f < r.fieldCount(); ++f)
                EXPECT_EQ(r.field(f), whole.valueAt(p, f)) << when << " field " << f << " row " << p;
    };
    sameAsWholeRows("as stored");

    // Edited here, right after a lone read of the same field.
    r.setAbsolutePosition(1);
    // The lone read of field 0 comes just before the edit, so the later reads show that the
    // written value replaces what was read.
    EXPECT_EQ(r.field(0).toString(), "155.4750");
    r.Edit();
    r.setField(0, QStringLiteral("155.5000"));
    r.setField(QStringLiteral("Mode"), 2);
    r.Update();
    EXPECT_EQ(r.field(0).toString(), "155.5000");
    EXPECT_EQ(r.field(QStringLiteral("Mode")), QVariant(2));

    // Edited and deleted through another data source.
    EXPECT_EQ(r.field(QStringLiteral("City")).toString(), "Newton");
    whole.setAbsolutePosition(1);
    whole.Edit();
    whole.setField(QStringLiteral("City"), QStringLiteral("Waltham"));
    whole.Update();
    // A write made through whole is seen by r's next field read of the same row.
    EXPECT_EQ(r.field(QStringLiteral("City")).toString(), "Waltham");
    r.setAbsolutePosition(3);
    EXPECT_EQ(r.field(0).toString(), "50.0");
    whole.MoveLast();
    whole.Delete();
    // KC3 was deleted through whole while r sits on it, so any field of r's current record raises
    // 3167.
    EXPECT_EQ(errorOf([&] { r.field(0); }), 3167);
    EXPECT_EQ(errorOf([&] { r.field(1); }), 3167);

    // Deleted here: the rows around it still read right.
    r.setAbsolutePosition(0);
    // Deletes KA1 here; with KC3 already gone, two rows are left.
    r.Delete();
    EXPECT_EQ(errorOf([&] { r.field(0); }), 3167);
    // Reopening both sets drops the holes, so positions 0 and 1 are the two remaining rows.
    open(QStringLiteral("DefaultTable"));
    other.Refresh();
    ASSERT_EQ(r.RecordCount(), 2);
    sameAsWholeRows("after the writes");
    r.MoveFirst();
    EXPECT_EQ(r.field(0).toString(), "155.5000");
    EXPECT_EQ(r.field(QStringLiteral("City")).toString(), "Waltham");
}

} // namespace
