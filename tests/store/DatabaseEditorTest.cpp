/*
 * Tests DatabaseEditor against a real station store file. Each test starts from four stations
 * shown through the frequency data source in edit mode, drives one editor command, and then checks
 * three things: the file through SQL, the record set's position or caption, and the messages
 * recorded by the scripted prompts. SetUp builds the file, opens the table, names it as
 * FreqRecordSource and turns edit mode on before any test body runs. Commands that reload the
 * table, or that behave differently outside edit mode, therefore all see the same starting state.
 */
#include "StationStore.h"
#include "support/TestProgram.h"

#include "db/RecordSet.h"
#include "store/DatabaseEditor.h"

#include <gtest/gtest.h>

namespace {

// A database of four stations, open in the frequency data source, in edit mode.
class DatabaseEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        createStationStore(path, {
                                     {"154.4300", "KA1", "Fire", "Boston", "Suffolk", "MA", "PF"},
                                     {"155.4750", "KB2", "Police", "Newton", "Middlesex", "MA", "PP"},
                                     {"162.5500", "WXJ39", "Weather", "Worcester", "Worcester", "MA", "WX"},
                                     {"50.0", "KC3", "Club", "Princeton", "Mercer", "NJ", "AM"},
                                 });
        // Opened as a plain table, the rows keep insertion order: KA1, KB2, WXJ39, KC3 at
        // zero-based positions 0 to 3, which the position-based tests below rely on.
        open("DefaultTable");
        t.program.stores().FreqRecordSource = "DefaultTable";
        t.program.stores().setEditingDatabase(true);
    }

    // The record source may be a table name or a SELECT; Refresh re-reads the rows, so tests call
    // this again after changing the file with execOnStore to make the record set match it.
    void open(const QString &source)
    {
        data().setDatabaseName(path);
        data().setRecordSource(source);
        data().Refresh();
    }

    DataSource &data() { return t.program.stores().frequencySource; }
    RecordSet &rs() { return data().Recordset(); }
    QString current() { return rs().field("Callsign").toString(); }
    // Reads the file itself, so it checks what the editor wrote rather than what the record set
    // holds.
    QStringList stored(const QString &sql) { return queryColumn(path, sql); }

    TestProgram t;
    QString path = t.path("stations.mdb");
    // Members are built in declaration order, so t exists before path and editor use it; the
    // editor works on the program's stores, window, preferences and prompts, the same objects the
    // fixture inspects.
    DatabaseEditor editor{t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts()};
};

TEST_F(DatabaseEditorTest, DeleteMovesToTheNextRecordOrElseThePrevious)
{
    struct Case
    {
        int position;
        const char *then;
    };
    // Each case deletes from what the previous one left.
    const Case cases[] = {{1, "WXJ39"}, {2, "WXJ39"}, {0, "WXJ39"}};
    // Trace: deleting position 1 (KB2) lands on the next, WXJ39; from KA1, WXJ39, KC3, deleting
    // position 2 (KC3, the last) falls back to the previous, WXJ39; from KA1, WXJ39, deleting
    // position 0 lands on the next, WXJ39 again.
    for (const Case &c : cases) {
        rs().setAbsolutePosition(c.position);
        editor.Delete();
        EXPECT_EQ(current(), c.then) << c.position;
    }
    EXPECT_EQ(stored("SELECT Callsign FROM DefaultTable"), QStringList{"WXJ39"});
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST_F(DatabaseEditorTest, DeletingTheOnlyRecordClearsItInstead)
{
    // Leaves KB2 alone and gives it non-default values in fields both inside and outside the
    // cleared range, so clearing can be told apart from deleting.
    execOnStore(path, "DELETE FROM DefaultTable WHERE Callsign <> 'KB2'; "
                      "UPDATE DefaultTable SET Lockout = -1, Mode = 2, PLTone = '67.0', Spare1 = 'kept'");
    open("DefaultTable");
    editor.Delete();
    EXPECT_EQ(t.prompts.messages(), QStringList{"This is the only record - it will be cleared instead"});
    // Clearing keeps the row, so the count stays at one.
    EXPECT_EQ(rs().RecordCount(), 1);
    // Ordinals 0 to 15 are emptied; the counter keeps its number and the spares are untouched.
    EXPECT_EQ(
        stored("SELECT quote(Frequency) || ',' || Callsign || ',' || County || ',' || Lockout || ',' || "
               "quote(Mode) || ',' || Channel || ',' || PLTone || ',' || Spare1 FROM DefaultTable"),
        QStringList{"NULL,,,0,NULL,2,,kept"});
}

// "Only record" means the table's: a search that shows one row of a larger
// table deletes that row.
TEST_F(DatabaseEditorTest, DeleteInASearchOfOneRowDeletesTheRecord)
{
    // This search shows only KB2, the one station stored with Radio_Stat 'PP'.
    open("SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));");
    ASSERT_EQ(rs().RecordCount(), 1);
    editor.Delete();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT Callsign FROM DefaultTable"), (QStringList{"KA1", "WXJ39", "KC3"}));

    // The table's last station, shown by a search, is cleared instead.
    execOnStore(path, "DELETE FROM DefaultTable WHERE Callsign <> 'KA1'");
    // An ordered search showing the table's single remaining row, KA1.
    open("SELECT * From DefaultTable Order by val(Frequency);");
    editor.Delete();
    EXPECT_EQ(t.prompts.messages(), QStringList{"This is the only record - it will be cleared instead"});
    EXPECT_EQ(stored("SELECT quote(Frequency) || ',' || Callsign FROM DefaultTable"), QStringList{"NULL,"});
}

TEST_F(DatabaseEditorTest, DeleteFailureKeepsTheRecordAndAsks)
{
    // The trigger aborts every delete, forcing the editor's error path; the No answer declines the
    // explanation the box offers.
    execOnStore(path,
                "CREATE TRIGGER keep BEFORE DELETE ON DefaultTable BEGIN SELECT RAISE(ABORT, 'kept'); END");
    open("DefaultTable");
    t.prompts.answer(UserPrompts::Answer::No);
    editor.Delete();
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    EXPECT_EQ(
        t.prompts.messageBoxes()[0].text,
        "An error occurred while trying to delete this record. Do you want to know more about this error?");
    EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Initialization Error");
    EXPECT_EQ(t.prompts.messageBoxes()[0].icon, UserPrompts::Icon::Critical);
    // All four rows remain after the failed delete.
    EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable"), QStringList{"4"});
}

TEST_F(DatabaseEditorTest, EnterAppendsAnEmptyRecordAndSavesIt)
{
    // The new row goes at the end: position 4 counts from zero, while the caption counts from one,
    // "Record: 5".
    editor.appendRecord();
    EXPECT_EQ(rs().RecordCount(), 5);
    EXPECT_EQ(editor.currentPosition(), 4);
    EXPECT_EQ(editor.navigatorCaption(), "Record: 5");
    EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable WHERE Frequency IS NULL"), QStringList{"1"});
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST_F(DatabaseEditorTest, ModeAndScanSettingsWriteTheCurrentRecord)
{
    // Position 2 is WXJ39.
    rs().setAbsolutePosition(2);
    editor.SetMode(3);
    editor.setDelay(true);
    editor.setLockout(true);
    // Each setter writes the current row at once; true is stored as -1 and false as 0, as the
    // Lockout check below shows.
    EXPECT_EQ(
        stored("SELECT Mode || ',' || Delay || ',' || Lockout FROM DefaultTable WHERE Callsign = 'WXJ39'"),
        QStringList{"3,-1,-1"});
    EXPECT_EQ(editor.currentMode(), 3);
    EXPECT_TRUE(editor.currentDelay());
    EXPECT_TRUE(editor.currentLockout());
    editor.setLockout(false);
    EXPECT_EQ(stored("SELECT Lockout FROM DefaultTable WHERE Callsign = 'WXJ39'"), QStringList{"0"});
    // Only the row that was current received the new mode.
    EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable WHERE Mode = 3"), QStringList{"1"});
}

TEST_F(DatabaseEditorTest, RowChangesAndTheNavigatorMoveTheRecord)
{
    // rowChanged takes a zero-based row: 3 selects KC3, shown as "Record: 4".
    editor.rowChanged(3);
    EXPECT_EQ(current(), "KC3");
    EXPECT_EQ(editor.navigatorCaption(), "Record: 4");

    using Move = DatabaseEditor::Move;
    const std::pair<Move, const char *> moves[] = {
        {Move::Next, "Record: 4"}, // stays on the last record
        {Move::First, "Record: 1"}, {Move::Previous, "Record: 1"},
        {Move::Next, "Record: 2"},  {Move::Last, "Record: 4"},
    };
    for (const auto &[move, caption] : moves) {
        editor.navigate(move);
        EXPECT_EQ(editor.navigatorCaption(), caption);
    }
    EXPECT_TRUE(t.prompts.messages().isEmpty());

    // Row 4 is one past the last record: in edit mode this produces the empty-row message. Outside
    // edit mode the same call adds no message, while rowChanged(1) still moves to KB2.
    editor.rowChanged(4);
    EXPECT_EQ(t.prompts.messages(), QStringList{"You probably selected an empty row."});
    t.program.stores().setEditingDatabase(false);
    editor.rowChanged(4);
    editor.rowChanged(1);
    EXPECT_EQ(current(), "KB2");
    EXPECT_EQ(t.prompts.messages().size(), 1);
}

TEST_F(DatabaseEditorTest, DoneLeavesEditModeAndBringsBackTheTableFromTheEnd)
{
    const QString preset =
        "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));";
    open(preset);
    editor.Done();
    EXPECT_FALSE(t.program.stores().editingDatabase());
    EXPECT_EQ(data().RecordSource(), preset); // not at the end: the search stays

    t.program.stores().setEditingDatabase(true);
    // MoveLast then MoveNext leaves the record set past its end; only then does Done reload
    // FreqRecordSource and caption the grid with the file path.
    rs().MoveLast();
    rs().MoveNext();
    editor.Done();
    EXPECT_FALSE(t.program.stores().editingDatabase());
    EXPECT_EQ(data().RecordSource(), "DefaultTable");
    EXPECT_EQ(rs().RecordCount(), 4);
    EXPECT_EQ(t.program.window.databaseGridCaption, path);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST_F(DatabaseEditorTest, DoneFailureKeepsEditMode)
{
    // A table that does not exist makes the reload fail; edit mode stays on and the error box
    // offers an explanation, declined here by No.
    t.program.stores().FreqRecordSource = "NoSuchTable";
    rs().MoveLast();
    rs().MoveNext();
    t.prompts.answer(UserPrompts::Answer::No);
    editor.Done();
    EXPECT_TRUE(t.program.stores().editingDatabase());
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    EXPECT_EQ(
        t.prompts.messageBoxes()[0].text,
        "An error occurred while trying to open this database. Do you want to know more about this error?");
    EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Initialization Error");
}

} // namespace
