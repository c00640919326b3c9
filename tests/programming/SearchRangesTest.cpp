/*
 * Tests the search-range command. It covers downloading the selected range or all ranges as
 * keypresses, and the error paths: non-numeric limits, Esc, a channel map lost mid-walk, a port
 * that rejects writes, and a missing store or table. It also tests the grid model's editing.
 * RangesFixture writes Search.mdb under the install path, sets the scan sequence, opens the
 * command, and then clears prompts and the key log, so each test sees only its own actions. The
 * last test sends a range through a pseudo-terminal and decodes the serial bytes back into key
 * names.
 */
#include "programming/SearchRanges.h"

#include "db/RecordSet.h"
#include "keypad/KeypadDecoder.h"
#include "keypad/PtyProgram.h"
#include "programming/DownloadProgress.h"
#include "programming/KeypadDownloadFixture.h"
#include "programming/SearchRangeTableModel.h"
#include "store/StationStore.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString limitMessage =
    QStringLiteral("Frequencies must be numeric values. 0000.0000 will be substituted");
const QString completeMessage = QStringLiteral("      Download Complete");

// Writes installPath/Search.mdb with these rows of (Mem #, Description, Lower, Upper) values.
void writeSearchStore(const QString &installPath, const QString &rows)
{
    // The install directory may not exist yet, and execOnStore needs it to create the file.
    QDir().mkpath(installPath);
    const QString path = installPath + QStringLiteral("Search.mdb");
    execOnStore(path, QStringLiteral("CREATE TABLE Entries (\"Mem #\" INTEGER, \"Description\" TEXT COLLATE "
                                     "NOCASE, \"Lower\" REAL, \"Upper\" REAL)"));
    // An empty rows string leaves the table empty; appending nothing to the INSERT would not be a
    // valid statement.
    if (!rows.isEmpty())
        execOnStore(path, QStringLiteral("INSERT INTO Entries VALUES ") + rows);
}

struct RangesFixture : KeypadDownloadFixture
{
    // Built before the constructor body runs, so before Search.mdb exists; the body opens it only
    // after the store is written.
    SearchRanges ranges = commandOf<SearchRanges>(program);
    int windowClosed = 0;
    // Holds the index the next prompt call will have, so a test can look up which prompt followed
    // the close.
    size_t closedAtCall = 0; // prompts seen when the window closed

    explicit RangesFixture(const QString &rows, const QStringList &scanSteps = {"PGM", "Enter Frequency", "E",
                                                                                "Enter Frequency", "E"})
        : KeypadDownloadFixture({{}, {}, {}}, 3, 1)
    {
        writeSearchStore(program.preferences().InstallPath, rows);
        setSteps(program.profile().ScanSequence, scanSteps);
        ranges.closeWindow = [this] {
            ++windowClosed;
            closedAtCall = prompts.calls().size();
        };
        // open() must succeed here. The clears that follow drop whatever open() prompted or sent,
        // so checks start from zero.
        EXPECT_TRUE(ranges.open());
        prompts.clear();
        log.clear();
    }
    RecordSet &records() { return ranges.source().Recordset(); }
};

// Splits on single spaces, so "<pause>" stays one token.
QStringList keys(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

} // namespace

// The third case shows that once both limits are used, a further "Enter Frequency" types the upper
// limit again. The fourth shows "Enter Channel" taking its number from the channel map.
TEST(SearchRanges, EachEnterFrequencyTypesTheNextLimitAndTheUpperOneStays)
{
    const struct
    {
        QStringList steps;
        const char *pressed;
    } cases[] = {
        {{"PGM", "Enter Frequency", "E"}, "PGM 1 6 2 . 4 E"},
        {{"PGM", "Enter Frequency", "E", "Enter Frequency", "E"}, "PGM 1 6 2 . 4 E 1 6 2 . 5 5 E"},
        {{"PGM", "Enter Frequency", "Enter Frequency", "Pause100mS", "Enter Frequency", "E"},
         "PGM 1 6 2 . 4 1 6 2 . 5 5 <pause> 1 6 2 . 5 5 E"},
        {{"SCAN", "Enter Channel", "Enter Frequency", "E"}, "SCAN 2 1 6 2 . 4 E"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pressed);
        RangesFixture f(QStringLiteral("(1, 'NOAA', 162.4, 162.55)"), c.steps);
        // "Enter Channel" types the channel map's current record.
        f.program.stores().channelMapSource.Recordset().setAbsolutePosition(1);
        f.records().MoveFirst();
        f.ranges.downloadSelection();
        EXPECT_EQ(f.pressed(), keys(c.pressed));
        EXPECT_TRUE(f.prompts.messages().isEmpty());
        EXPECT_EQ(f.windowClosed, 0);
    }
}

TEST(SearchRanges, ALimitThatIsNoNumberIsReplacedWithTheMessageTheOldProgramShowed)
{
    // A store written elsewhere can hold text where a limit belongs; the grid cannot.
    RangesFixture f(
        QStringLiteral("(1, 'Air', 118.0, 137.0), (2, 'Bad', 'abc', 152.0), (3, 'Open', NULL, 160)"));
    SearchRangeTableModel model(f.program.prompts(), f.ranges.source());
    // Text is refused in the numeric Lower column: a message names the value and field, and the
    // cell still shows 118, with no decimal part.
    EXPECT_FALSE(model.setData(model.index(0, SearchRangeTableModel::Lower), QStringLiteral("abc")));
    EXPECT_EQ(
        f.prompts.messages(),
        QStringList{QStringLiteral("The value 'abc' does not fit the field 'Lower', which holds numbers.")});
    EXPECT_EQ(model.data(model.index(0, SearchRangeTableModel::Lower)).toString(), QStringLiteral("118"));
    f.prompts.clear();

    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        f.log.clear();
        f.prompts.clear();
        // Row 1 holds 'abc' as Lower and row 2 holds NULL. Both are typed as 0000.0000 behind one
        // message box, and each upper limit is typed as usual: 152 and 160.
        f.records().setAbsolutePosition(row);
        f.ranges.downloadSelection();
        EXPECT_EQ(f.pressed(),
                  keys(row == 1 ? "PGM 0 0 0 . 0 0 0 0 E 1 5 2 E" : "PGM 0 0 0 . 0 0 0 0 E 1 6 0 E"));
        ASSERT_EQ(f.prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(f.prompts.messageBoxes()[0].text, limitMessage);
        EXPECT_EQ(f.prompts.messageBoxes()[0].title, QStringLiteral("Search Limit Error"));
    }

    // A whole number is typed without a decimal part.
    f.log.clear();
    // 118.0 and 137.0 are typed as "1 1 8" and "1 3 7".
    f.records().MoveFirst();
    f.ranges.downloadSelection();
    EXPECT_EQ(f.pressed(), keys("PGM 1 1 8 E 1 3 7 E"));
}

TEST(SearchRanges, DownloadAllStoresEveryRangeWithADescriptionAndReportsCompletion)
{
    RangesFixture f(QStringLiteral("(1, 'NOAA', 162.4, 162.55), (2, '', 30, 50), (3, NULL, 30, 50), "
                                   "(4, 'Air', 118, 137)"));
    // The walk starts from the first row even though the cursor sits on the third.
    f.records().setAbsolutePosition(2);
    f.ranges.downloadAll();
    // Rows 2 and 3 have an empty and a NULL description, so they send no keys; only NOAA and Air
    // are typed.
    EXPECT_EQ(f.pressed(), keys("PGM 1 6 2 . 4 E 1 6 2 . 5 5 E PGM 1 1 8 E 1 3 7 E"));
    const auto boxes = f.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, completeMessage);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Download Search Memories"));
    EXPECT_EQ(boxes[0].icon, UserPrompts::Icon::Exclamation);
    // The beep comes just before the message, and the table is back on its first record.
    const auto &calls = f.prompts.calls();
    // The last call is the completion message, so the one before it must be the beep.
    EXPECT_EQ(calls[calls.size() - 2].kind, ScriptedPrompts::Kind::Beep);
    EXPECT_EQ(f.records().AbsolutePosition(), 0);
    // Four rows give four pending-events calls, so the skipped rows count as well.
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Events), 4);
    // The window was locked for the walk and unlocked after it.
    EXPECT_EQ(f.lockSeen, (std::vector<bool>{true, false}));
}

// "DOWNLOAD ALL" reports each range to the progress window, the time left being
// what its keys still take; a range without description takes none.
TEST(SearchRanges, DownloadAllReportsEveryRangeWithTheTimeLeft)
{
    RangesFixture f(QStringLiteral("(1, 'NOAA', 162.4, 162.55), (2, '', 30, 50), (4, 'Air', 118, 137)"));
    DownloadProgress &progress = f.program.downloadProgress;
    f.ranges.progress = &progress;
    QStringList seen;
    double total = -1;
    // The first change fixes the total. Each later report while shown must have the total minus
    // the log time used so far as its time left, so the undescribed range at " 2 of 3" shows the
    // same time left as after NOAA.
    QObject::connect(&progress, &DownloadProgress::changed, [&] {
        if (total < 0)
            total = progress.millisecondsLeft();
        seen << (progress.shown() ? progress.label() + u' ' + progress.countText()
                                  : QStringLiteral("closed"));
        if (progress.shown()) {
            EXPECT_EQ(progress.millisecondsLeft(), total - f.log.time);
        }
    });
    f.ranges.downloadAll();
    // The first report comes before any range, with an empty label and a count of 0. Row 2 appears
    // with its empty description.
    EXPECT_EQ(seen, QStringList({" 0 of 3", "NOAA 1 of 3", " 2 of 3", "Air 3 of 3", "closed"}));
    // The first total equals the whole time the keys took.
    EXPECT_EQ(total, f.log.time);
}

TEST(SearchRanges, AnEmptyTableStoresNothingAndStillReportsCompletion)
{
    // An empty string inserts no rows, giving an empty Entries table.
    RangesFixture f{QString()};
    f.ranges.downloadAll();
    EXPECT_TRUE(f.log.entries.empty());
    EXPECT_EQ(f.prompts.messages(), QStringList{completeMessage});
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Beep), 1);
}

TEST(SearchRanges, EscStopsDownloadAllAfterTheRangeBeingStored)
{
    RangesFixture f(QStringLiteral("(1, 'A', 151, 152), (2, 'B', 153, 154), (3, 'C', 155, 156)"));
    // A flag left set must be cleared when the walk starts, or range A would not be sent. Setting
    // it again at the second events call lets B finish and stops before C.
    f.program.run().EscPressed = true; // left over from an earlier command
    f.prompts.setFlagAtEvents(2, &f.program.run().EscPressed);
    f.ranges.downloadAll();
    EXPECT_EQ(f.pressed(), keys("PGM 1 5 1 E 1 5 2 E PGM 1 5 3 E 1 5 4 E"));
    EXPECT_TRUE(f.prompts.messages().isEmpty());
    // A stopped walk shows no completion message but still beeps once, returns to the first record
    // and unlocks the window.
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Beep), 1);
    EXPECT_EQ(f.records().AbsolutePosition(), 0);
    EXPECT_FALSE(f.program.window.commandsLocked);
}

TEST(SearchRanges, AnErrorClosesTheWindowAsksAboutItAndSendsNothingMore)
{
    RangesFixture f(QStringLiteral("(1, 'A', 151, 152), (2, 'B', 153, 154), (3, 'C', 155, 156)"),
                    {"SCAN", "Enter Channel", "Enter Frequency", "E"});
    // The channel map goes away during the walk: "Enter Channel" has no record to number.
    f.prompts.atEvents(1, [&] { f.program.stores().channelMapSource.Close(); });
    f.prompts.answer(UserPrompts::Answer::Yes);
    f.ranges.downloadAll();
    // Channel 1 comes from openChannelMap leaving the map on its first record.
    EXPECT_EQ(f.pressed(), keys("SCAN 1 1 5 1 E SCAN"));
    EXPECT_EQ(f.windowClosed, 1);
    const auto boxes = f.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Set Search Memories Error"));
    EXPECT_EQ(boxes[0].icon, UserPrompts::Icon::Question);
    EXPECT_TRUE(
        boxes[0].text.startsWith(QStringLiteral("An error occurred while downloading search memories.")));
    // Answering Yes to the question leads to exactly one explanation.
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Explain), 1);
    EXPECT_FALSE(f.program.window.commandsLocked);
    // The window was closed before the question was asked.
    EXPECT_EQ(f.prompts.calls()[f.closedAtCall].kind, ScriptedPrompts::Kind::Message);
}

TEST(SearchRanges, AKeyThePortCannotTakeEndsDownloadAllWithoutCompletion)
{
    RangesFixture f(QStringLiteral("(1, 'A', 151, 152), (2, 'B', 153, 154)"));
    // Each key write fails, so the walk ends at the first key with no events, beep or completion
    // message.
    f.parallel.failWrites = true;
    f.ranges.downloadAll();
    EXPECT_TRUE(f.prompts.messages().isEmpty()); // the recording port tells nothing of its own
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Events), 0);
    EXPECT_EQ(f.prompts.count(ScriptedPrompts::Kind::Beep), 0);
}

TEST(SearchRanges, AMissingStoreOrTableIsAskedAboutWhenTheWindowOpens)
{
    // Without a file, Search.mdb does not exist. With the file, it exists but lacks the Entries
    // table. Both must make open() fail with the same question.
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        TestProgram t;
        t.program.preferences().InstallPath = t.path(QStringLiteral("install/"));
        QDir().mkpath(t.program.preferences().InstallPath);
        if (withFile)
            execOnStore(t.program.preferences().InstallPath + "Search.mdb",
                        QStringLiteral("CREATE TABLE Other (x INTEGER)"));
        t.prompts.answer(UserPrompts::Answer::Yes);
        auto ranges = commandOf<SearchRanges>(t.program);
        EXPECT_FALSE(ranges.open());
        const auto boxes = t.prompts.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Limit Search Error"));
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("An error occurred while performing this operation. Do you want "
                                 "to know more about this error?"));
        EXPECT_EQ(boxes[0].buttons, UserPrompts::Buttons::YesNo);
        ASSERT_EQ(t.prompts.count(ScriptedPrompts::Kind::Explain), 1);
        EXPECT_GE(t.prompts.calls().back().number, 3000);
    }
}

TEST(SearchRanges, TheGridEditsRangesAndAddsNewOnesWithTheNextMemoryNumber)
{
    // Memory numbers 1 and 4 give a new row 5, one more than the highest number, not one more than
    // the row count.
    RangesFixture f(QStringLiteral("(1, 'A', 151, 152), (4, 'B', 153, 154)"));
    SearchRangeTableModel model(f.program.prompts(), f.ranges.source());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowCount(), 3); // two ranges and the blank row
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mem #"));
    EXPECT_EQ(model.data(model.index(0, SearchRangeTableModel::Lower)).toString(), QStringLiteral("151"));
    EXPECT_FALSE(model.flags(model.index(0, SearchRangeTableModel::MemoryNumber)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, SearchRangeTableModel::MemoryNumber), 9));

    ASSERT_TRUE(model.setData(model.index(0, SearchRangeTableModel::Upper), QStringLiteral("152.5")));
    // Filling the blank row's description stores it as a range and adds a new blank row, so the
    // count goes from 3 to 4.
    ASSERT_TRUE(model.setData(model.index(2, SearchRangeTableModel::Description), QStringLiteral("New")));
    EXPECT_EQ(model.rowCount(), 4);
    // The text "406.1" must reach the store as a real, as the typeof check below confirms.
    ASSERT_TRUE(model.setData(model.index(2, SearchRangeTableModel::Lower), QStringLiteral("406.1")));

    const QString store = f.program.preferences().InstallPath + QStringLiteral("Search.mdb");
    EXPECT_EQ(queryColumn(store, QStringLiteral("SELECT Upper FROM Entries WHERE \"Mem #\" = 1")),
              QStringList{"152.5"});
    EXPECT_EQ(
        queryColumn(store, QStringLiteral("SELECT \"Mem #\" || ' ' || Description || ' ' || typeof(Lower) "
                                          "FROM Entries WHERE Description = 'New'")),
        QStringList{"5 New real"});
    EXPECT_TRUE(f.prompts.messages().isEmpty());
}

TEST(SearchRanges, DownloadSelectionReachesAPseudoTerminal)
{
    PtyProgram t;
    ASSERT_TRUE(t.pty.isValid());
    // This profile uses its own short key table; decoded press indexes are mapped back through the
    // same list below.
    const QStringList names = {"1", "2", "3", "PGM", "4", "5", "6", "E", "7", "8", "9", ".", "0"};
    for (int i = 0; i < names.size(); ++i)
        t.program.profile().KeyName[i] = names[i];
    t.program.profile().DelayFactor = 2;
    t.program.preferences().InstallPath = t.dir.filePath(QStringLiteral("install/"));
    writeSearchStore(t.program.preferences().InstallPath, QStringLiteral("(1, 'NOAA', 162.4, 162.55)"));
    setSteps(t.program.profile().ScanSequence, {"PGM", "Enter Frequency", "E", "Enter Frequency", "E"});
    t.serial.open();
    auto ranges = commandOf<SearchRanges>(t.program);
    ASSERT_TRUE(ranges.open());
    ranges.source().Recordset().MoveFirst();
    ranges.downloadSelection();
    t.clock.collect(50);

    const DecodedTraffic traffic = decodeSerial(serialBytes(t.log));
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
    QStringList pressed;
    for (const DecodedPress &p : traffic.presses)
        pressed << names.value(p.index);
    EXPECT_EQ(pressed, keys("PGM 1 6 2 . 4 E 1 6 2 . 5 5 E"));
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}
