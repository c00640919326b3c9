/*
 * Drives the main window's right-click details dialog with real mouse and keyboard events, then
 * checks both what the dialog shows and what ends up in the stores. The fixture shows the window
 * once per test, finds grids and dialog children by object name, and reads the channel map back
 * through SQL, so each assertion checks stored data rather than widget state. The bank-load and
 * duplicates tests use the scripted prompts' atEvents hook to act partway through a long operation
 * and confirm the window ignores those commands. The serial-port test replays one preview for each
 * kind of interruption and deletes the dialog between rounds.
 */
#include "WindowFixture.h"

#include "db/RecordSet.h"
#include "programming/KeypadDownloadFixture.h"
#include "ui/ChannelDetailsDialog.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class DetailsWindowTest : public ::testing::Test
{
protected:
    // Shows the window and waits for it to be exposed, because rightClick computes click points
    // from viewport geometry and needs a laid-out, visible grid.
    DetailsWindowTest()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Deletes any details dialog still present so it does not outlive its test. The serial-port
    // test deletes its own dialog each round, so this finds nothing there.
    ~DetailsWindowTest() override
    {
        if (auto *d = dialog())
            delete d;
    }
    QTableView *grid(const char *name) { return window.findChild<QTableView *>(name); }
    void rightClick(QTableView *view, int row)
    {
        // Aims two pixels inside the given row. A row index at or past rowCount aims two pixels
        // above the viewport bottom instead, which lands in empty space only when the grid is
        // taller than its rows. For example, row 5 of a five-row grid clicks at height minus 2.
        // The x offset is always 20.
        const int y = row < view->model()->rowCount() ? view->rowViewportPosition(row) + 2
                                                      : view->viewport()->height() - 2;
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, y));
    }
    ChannelDetailsDialog *dialog() { return window.findChild<ChannelDetailsDialog *>(); }
    // Looks up a dialog child by object name and type, defaulting to a button. If the dialog or
    // the child is absent, it records a non-fatal failure carrying the name and returns null.
    template <typename T = QAbstractButton> T *in(const char *name)
    {
        T *w = dialog() ? dialog()->findChild<T *>(name) : nullptr;
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Queries the channel-map store and joins the resulting column with commas, so a multi-row
    // answer compares as one string such as "4,9".
    QString stored(const QString &sql) { return queryColumn(f.map, sql).join(','); }

    WindowFixture f;
    // Declared after f because members are built in declaration order, and the window needs the
    // fixture's program to exist first.
    MainWindow window{f.program};
};

} // namespace

TEST_F(DetailsWindowTest, RightClickOnAChannelOpensItsEditableViewWithoutFiringTheBoxes)
{
    // Two channels claim priority; opening one must not run the priority walk.
    execOnStore(f.map,
                "UPDATE DefaultTable SET Frequency = '155.' || Channel, Priority = -(Channel IN (4, 9)), "
                "Mode = 2, Callsign = '' WHERE Channel <= 20");
    // Refresh reloads the recordset and notify passes the change to the window, so the grid shows
    // the rows just written.
    f.program.stores().channelMapSource.Refresh();
    f.program.window.notify();

    // Rows are zero-based, so row 3 is channel 4, one of the two priority channels. The position
    // and the 155.4 checked below confirm this.
    rightClick(grid("ChannelMap"), 3);
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->windowTitle(), "Additional Station Information");
    EXPECT_EQ(f.program.stores().channelMapSource.Recordset().AbsolutePosition(), 3);
    EXPECT_EQ(in<QLabel>("FieldValue0")->text(), "155.4");
    EXPECT_EQ(in<QLabel>("FieldName1")->text(), "Callsign");
    // An empty callsign is shown as "Not Available" rather than as a blank.
    EXPECT_EQ(in<QLabel>("FieldValue1")->text(), "Not Available");
    // The label exists but is hidden for this record.
    EXPECT_FALSE(in<QLabel>("FieldValue10")->isVisibleTo(dialog()));
    EXPECT_TRUE(in("Priority")->isChecked());
    EXPECT_TRUE(in("NFM")->isChecked());
    for (const char *name : {"Clear", "Skip", "Priority", "Lockout", "Delay", "AM", "Preview", "Done"})
        EXPECT_TRUE(in(name)->isEnabled()) << name;
    EXPECT_FALSE(dialog()->details().loading());
    // The priority set is still 4,9, so filling the Priority box while the dialog loaded wrote
    // nothing back.
    EXPECT_EQ(stored("SELECT group_concat(Channel) FROM DefaultTable WHERE Priority <> 0"), "4,9");

    // The boxes forward to the model: Priority walks at once, the rest wait for Done.
    in("Priority")->click();
    // The second click re-checks the box, yet afterwards only channel 4 keeps priority. The walks
    // run by these clicks dropped channel 9.
    in("Priority")->click();
    EXPECT_EQ(stored("SELECT group_concat(Channel) FROM DefaultTable WHERE Priority <> 0"), "4");
    in("Lockout")->click();
    in("WFM")->click();
    in("Done")->click();
    EXPECT_FALSE(dialog()->isVisible());
    // Reads Lockout, Mode and Priority concatenated, so "03-1" means 0, 3 and -1. Mode 3 follows
    // the WFM choice and replaces the 2 written at the start.
    EXPECT_EQ(stored("SELECT Lockout || Mode || Priority FROM DefaultTable WHERE Channel = 4"), "03-1");
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
}

TEST_F(DetailsWindowTest, RightClickOnAStationOpensTheReadOnlyView)
{
    // Row 2 of the station grid is the weather station whose frequency is checked next.
    rightClick(grid("FrequencyDbase"), 2);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(in<QLabel>("FieldValue0")->text(), "162.5500");
    EXPECT_EQ(in<QLabel>("FieldValue2")->text(), "Weather");
    // Every box that would write to a record is disabled for a station; only Preview stays usable.
    for (const char *name : {"Clear", "Skip", "Priority", "Lockout", "Delay", "AM", "NFM", "WFM"})
        EXPECT_FALSE(in(name)->isEnabled()) << name;
    EXPECT_TRUE(in("Preview")->isEnabled());
    // Snapshot of the whole map, to prove that Done on a station view writes nothing.
    const QString before = stored("SELECT group_concat(Frequency || Lockout) FROM DefaultTable");
    in("Done")->click();
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(stored("SELECT group_concat(Frequency || Lockout) FROM DefaultTable"), before);
}

TEST_F(DetailsWindowTest, RightClickBelowTheRowsOrOnTheHeaderOpensNothing)
{
    QTableView *stations = grid("FrequencyDbase");
    // Enlarges the window so the station grid has blank space below its five rows. The assertion
    // requires at least two row heights of room after row 4 before the test relies on it.
    window.resize(800, 1400);
    QApplication::processEvents();
    ASSERT_GT(stations->viewport()->height(), stations->rowViewportPosition(4) + 2 * stations->rowHeight(4));
    // Row 5 is past the last row, so rightClick aims near the viewport bottom.
    rightClick(stations, 5);
    EXPECT_FALSE(dialog());
    QTest::mouseClick(stations->horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(20, 5));
    EXPECT_FALSE(dialog());
    // In edit mode the database grid is for editing.
    f.program.stores().setEditingDatabase(true);
    f.program.window.notify();
    // Row 1 is a real row, but in edit mode the right-click opens no dialog.
    rightClick(stations, 1);
    EXPECT_FALSE(dialog());
}

TEST_F(DetailsWindowTest, BankLoadLocksTheWindowAgainstOtherCommands)
{
    const QString bank = f.t.path("Club.bnk");
    // The saved bank is copied from the map so it shares the map's layout. Its 460.x frequencies
    // then tell its records apart from the map's 155.x ones.
    ASSERT_TRUE(QFile::copy(f.map, bank));
    execOnStore(bank, "UPDATE DefaultTable SET Frequency = '460.' || Channel");
    execOnStore(f.map, "UPDATE DefaultTable SET Frequency = '155.' || Channel");
    f.program.stores().channelMapSource.Refresh();
    // Marks bank 5 as copied so that Paste has something to apply; the paste triggered during the
    // load must still do nothing.
    f.program.stores().CopiedBank = 5;
    f.program.window.notify();

    // The load asks for a confirmation and a file, so both answers are queued before it starts.
    f.t.prompts.answer(UserPrompts::Answer::Yes);
    f.t.prompts.answerFile(bank);
    auto *tabs = window.findChild<QTabBar *>("BankTabs");
    bool locked = false;
    // At the fifth pending-event call the load is under way. The hook records whether the menu,
    // tabs and grid are disabled, then tries paste, remove-zeroes, a tab change and the details
    // dialog.
    f.t.prompts.atEvents(5, [&] {
        locked = !window.menuBar()->isEnabled() && !tabs->isEnabled() && !grid("ChannelMap")->isEnabled();
        window.findChild<QAction *>("mnu_PasteBank")->trigger();
        window.findChild<QAction *>("mnu_rlz")->trigger();
        tabs->setCurrentIndex(4);
        window.showDetails(true, 2);
    });
    window.findChild<QAction *>("mnu_LoadBank")->trigger();

    EXPECT_TRUE(locked);
    EXPECT_FALSE(dialog());
    // The tab change to index 4 did not stick; the first bank is still the selected one.
    EXPECT_EQ(f.program.window.selectedBankTab, 0);
    // Bank 1 holds the saved bank's first twenty records; bank 6 was never pasted over it.
    EXPECT_EQ(stored("SELECT group_concat(Frequency) FROM DefaultTable WHERE Channel IN (1, 20, 21)"),
              "460.1,460.20,155.21");
    EXPECT_TRUE(f.t.prompts.messages().size() == 1); // the confirmation only
    // The menu bar is enabled again once the load returns.
    EXPECT_TRUE(window.menuBar()->isEnabled());
}

TEST_F(DetailsWindowTest, DuplicatesWalkLocksTheWindowAgainstOtherCommands)
{
    // Gives every station the same frequency with a leading zero. The duplicates walk then has
    // work to do, and a remove-zeroes run would visibly change the value.
    execOnStore(f.stations, "UPDATE DefaultTable SET Frequency = '0155.0000'");
    f.program.stores().frequencySource.Refresh();
    f.program.window.notify();
    bool locked = false;
    // During the walk, tries remove-zeroes, edit mode and the details dialog; each must be
    // ignored.
    f.t.prompts.atEvents(2, [&] {
        locked = !window.menuBar()->isEnabled() && !grid("FrequencyDbase")->isEnabled();
        window.findChild<QAction *>("mnu_zeroes")->trigger();
        window.findChild<QAction *>("mnu_dbedit")->trigger();
        window.showDetails(false, 0);
    });
    window.findChild<QAction *>("mnu_remove")->trigger();

    EXPECT_TRUE(locked);
    EXPECT_FALSE(dialog());
    // The mnu_dbedit trigger did not put the store into edit mode.
    EXPECT_FALSE(f.program.stores().editingDatabase());
    // A single row remains and it still has its leading zero: the duplicates went, and
    // remove-zeroes never ran.
    EXPECT_EQ(queryColumn(f.stations, "SELECT group_concat(Frequency) FROM DefaultTable"),
              QStringList{"0155.0000"});
    // The record source ends as the bare table name.
    EXPECT_EQ(f.program.stores().frequencySource.RecordSource(), "DefaultTable");
    EXPECT_TRUE(window.menuBar()->isEnabled());
}

TEST_F(DetailsWindowTest, PreviewOnASerialPortHoldsTheDialogUntilItsKeyIsOut)
{
    f.keypadOnCom1();
    f.program.window.notify();
    const QString shown = "SELECT group_concat(Frequency || Lockout || Priority) FROM DefaultTable";

    // What a click lands on in the middle of the first key, and whether it closes the dialog.
    const struct
    {
        const char *name;
        std::function<void()> act;
        bool closes;
    } cases[] = {
        {"Preview", [this] { QTest::mouseClick(in("Preview"), Qt::LeftButton); }, false},
        {"Done", [this] { QTest::mouseClick(in("Done"), Qt::LeftButton); }, false},
        {"Skip", [this] { QTest::mouseClick(in("Skip"), Qt::LeftButton); }, false},
        {"Clear", [this] { QTest::mouseClick(in("Clear"), Qt::LeftButton); }, false},
        {"Priority", [this] { QTest::mouseClick(in("Priority"), Qt::LeftButton); }, false},
        {"Esc", [this] { QTest::keyClick(dialog(), Qt::Key_Escape); }, false},
        {"close box", [this] { dialog()->close(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rightClick(grid("ChannelMap"), 3);
        ASSERT_TRUE(dialog());
        // A QPointer becomes null if the dialog is deleted, which lets the round assert the dialog
        // survived before deleting it.
        const QPointer<ChannelDetailsDialog> opened = dialog();
        const QString before = stored(shown);
        // Clears the port log and the prompts so that each round decodes and counts only its own
        // preview.
        f.t.log.clear();
        f.t.prompts.clear();
        bool disabled = false;
        // Three pending-event calls after the current count falls inside the preview's first key.
        // The hook checks that every listed control is disabled, then runs the case's action.
        f.t.prompts.atEvents(f.t.prompts.eventCount() + 3, [&] {
            disabled = true;
            for (const char *name : {"Preview", "Done", "Skip", "Clear", "Priority", "Lockout", "AM"})
                disabled = disabled && !in(name)->isEnabled();
            c.act();
        });
        // Starts the preview; the hook above fires while it runs.
        QTest::mouseClick(in("Preview"), Qt::LeftButton);

        // One clean preview into channel 200, or its first key alone when stopped.
        const bool stopped = std::string(c.name) == "Esc" || c.closes;
        const DecodedTraffic traffic = decodeSerial(serialBytes(f.t.log));
        EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join('\n').toStdString();
        EXPECT_EQ(traffic.presses.size(), stopped ? 1u : 11u); // MAN 2 0 0 PGM 1 5 5 . 4 E
        EXPECT_TRUE(disabled);
        // A preview writes nothing to the map, whatever interrupts it.
        EXPECT_EQ(stored(shown), before);
        EXPECT_TRUE(f.t.prompts.messages().isEmpty());
        // The command lock is released after every round, including the rounds that were stopped.
        EXPECT_FALSE(f.program.window.commandsLocked);
        ASSERT_TRUE(opened);
        // Closing only hides the dialog, so it still exists here and its visibility shows whether
        // the close took effect.
        EXPECT_EQ(opened->isVisible(), !c.closes);
        EXPECT_TRUE(in("Preview")->isEnabled() || c.closes);
        // Deletes the dialog so the next round's findChild finds only the newly opened one.
        delete opened;
    }
}
