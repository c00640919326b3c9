/*
 * Tests the main window as a whole: its menu tree, the swap between the channel-map area and the
 * record-editing controls, drag and drop between grids, paging and bank tabs, key handling,
 * in-place cell edits, and how long walks lock the other commands. Each test builds a fresh
 * fixture and window, changes the shared program state, and calls notify() so the window picks up
 * the change. It then reads widgets by object name and the stores by SQL. Mid-walk behaviour is
 * driven by a scripted-prompts hook that runs user actions at a set pending-event count. The last
 * test starts from an installed program to cover a scanner with no banks.
 */
#include "WindowFixture.h"

#include "app/ScannerConfiguration.h"
#include "app/StartUp.h"
#include "db/RecordSet.h"
#include "store/ChannelTableModel.h"
#include "store/StationTableModel.h"
#include "support/InstallFixture.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The menu tree as text: one entry a line, indented by depth, with its object
// name, "off" when disabled, "-" for a separator.
void outline(const QList<QAction *> &actions, int depth, QString &out)
{
    for (QAction *a : actions) {
        out += QString(depth * 2, ' ');
        if (a->isSeparator()) {
            out += "-\n";
            continue;
        }
        // A submenu is listed under its QMenu's object name rather than its action's.
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        out += a->text() + " [" + name + "]" + (a->isEnabled() ? "" : " off") + "\n";
        if (a->menu())
            outline(a->menu()->actions(), depth + 1, out);
    }
}

// The expected outline for scanner models PRO2032 and PRO64. Help's two blank-titled entries show
// as indentation plus a space before their bracketed names. Undo and Redo are disabled.
const char *const expectedMenus = R"(DataBase [mnu_database]
  Create a New Frequency Database [mnu_dbnew]
  Open a Frequency Database [mnu_dbopen]
  Edit the Current Frequency Database [mnu_dbedit]
  Search [mnu_search]
    Show Entire Database [mnu_all]
    Preset Searches [mnu_presets]
      Police [mnu_Police]
      Fire [mnu_fire]
      Emergency Medical [mnu_med]
    By DBA_Name [mnu_searchbyname]
    By State [mnu_ByState]
    By City [mnu_ByCity]
    By County [mnu_ByCounty]
    By Frequency [mnu_byfreq]
    By Radio Service [mnu_other]
    Near a Location [mnu_near]
  Sort [mnu_sort]
    Unsorted [mnu_NoSort]
    By DBA_Name [mnu_SortByName]
    By State [mnu_SortByState]
    By City [mnu_SortByCity]
    By County [mnu_SortByCounty]
    By Frequency [mnu_SortByFreq]
    By Radio Service [mnu_SortByService]
  Special Functions [mnu_dbspecial]
    Remove Duplicates [mnu_remove]
    Remove Leading Zeroes [mnu_zeroes]
  -
  Import [mnu_import]
    Probe [mnu_ImportProbe]
    Percon [mnu_ImportPercon]
    FRS [mnu_ImportFRS]
    ScannerBase [mnu_ImportScannerBase]
    CSV File [mnu_ImportCsv]
    Grove [mnu_Grove]
      Help [mnu_GroveHelp]
      Import Grove [mnu_ImportGrove]
  Export to CSV [mnu_ExportCsv]
  -
  Load Current Database on Startup [mnu_dbsave]
Channel Map [mnu_channelmap]
  Create a New Channel Map [mnu_sunew]
  Open a Channel Map [mnu_suopen]
  Import a Probe Channel Map [mnu_ProbeMap]
    Unsorted [mnu_ProbeUnsorted]
    Sort Banks by Frequency [mnu_ProbeSorted]
  Import from CSV [mnu_MapImportCsv]
  Export to CSV [mnu_MapExportCsv]
  -
  Save the Current Bank [mnu_SaveBank]
  Load a Saved Bank to the Current Bank [mnu_LoadBank]
  -
  Copy the Current Bank to Clipboard [mnu_CopyBank]
  Paste Bank from Clipboard [mnu_PasteBank]
  -
  Clear Channel Map [mnu_ClearMap]
    Clear Current Bank [mnu_clrbank]
      Clear to "Empty" [mnu_Empty1]
      Clear to "Skip" [mnu_skip1]
    Clear to End Of Current Bank [mnu_ToEnd]
      Clear to "Empty" [mnu_Empty2]
      Clear to "Skip" [mnu_Skip2]
    Clear Entire Map [mnu_ClearEntireMap]
      Clear to "Empty" [mnu_Empty3]
      Clear to "Skip" [mnu_Skip3]
  Special Functions [mnu_mapspecial]
    Remove Leading Zeroes [mnu_rlz]
  Transfer From Frequency Database to Channel Map [mnu_TransferDialog]
  -
  Print [mnu_print]
    Current Bank [mnu_PrintBank]
    All Banks [mnu_PrintAll]
  -
  Load Current Channel Map on Startup [mnu_DefaultFile]
Edit [mnu_edit]
  Undo [mnu_undo] off
  Redo [mnu_redo] off
Transfer [mnu_transfer]
  Selected Channel to Scanner [mnu_selchan]
  Selected Bank to Scanner [mnu_selbank]
  All Banks to Scanner [mnu_allbanks]
  Changed Channels to Scanner [mnu_changed]
  Forget What the Scanner Holds [mnu_forget]
Manual [mnu_manual]
  Full Key Pad [mnu_keypad]
Limit Search [mnu_limitsearch]
  Set Search Ranges [mnu_ranges]
Settings [mnu_settings]
  Select Active Scanner [mnu_selectscanner]
    PRO2032 [mnu_scanner0]
    PRO64 [mnu_scanner1]
  Configure Active Scanner [mnu_configure]
  Create New Scanner [mnu_newscanner]
  -
  Drag-Drop Options [mnu_dragdrop]
  Set Default Directories [mnu_directories]
  Screen Size [mnu_screensize]
    640 X 480 [mnu_640]
    800 X 600 [mnu_800]
  -
  Save As Default Options [mnu_saveoptions]
Help [mnu_help]
  Reset Interface [mnu_reset]
   [mnu_blank1]
   [mnu_blank2]
  Exit [mnu_exit]
)";

class MainWindowTest : public ::testing::Test
{
protected:
    // Finds a window child by name and type, defaulting to QWidget, and records a non-fatal
    // failure naming it when it is absent.
    template <typename T = QWidget> T *child(const char *name)
    {
        T *w = window.findChild<T *>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    QTableView *stations() { return child<QTableView>("FrequencyDbase"); }
    QTableView *channels() { return child<QTableView>("ChannelMap"); }
    // Lists the header texts of the columns the view does not hide, in column order.
    QStringList visibleColumns(QTableView *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    QString stored(const QString &sql) { return queryColumn(f.map, sql).join(','); }

    WindowFixture f;
    MainWindow window{f.program};
};

TEST_F(MainWindowTest, MenuBarHasEveryEntryWithItsNameAndSeparators)
{
    // The model names fill the Select Active Scanner submenu, as mnu_scanner0 and mnu_scanner1 in
    // list order; notify applies them before the outline is taken.
    f.program.window.scannerModels = QStringList{"PRO2032", "PRO64"};
    f.program.window.notify();
    QString out;
    outline(window.menuBar()->actions(), 0, out);
    // Compares as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(out.toStdString(), expectedMenus);
}

TEST_F(MainWindowTest, EditModeShowsTheRecordControlsInPlaceOfTheMap)
{
    const char *const mapElements[] = {"ChannelMap", "BankTabs", "PrevRows", "NextRows"};
    const char *const editElements[] = {"Data2", "DoneEditing", "Delete", "ScanSettings", "ModeSetting"};
    auto shownMenus = [this] {
        QStringList out;
        for (QAction *a : window.menuBar()->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    };
    // Outside edit mode the station grid shows only three columns.
    EXPECT_EQ(visibleColumns(stations()), (QStringList{"Frequency", "DBA_Name", "City"}));
    for (const char *name : editElements)
        EXPECT_FALSE(child(name)->isVisibleTo(&window)) << name;

    // Gives the first record Mode 2 and Delay -1, so that entering edit mode has checked boxes to
    // show.
    execOnStore(f.stations, "UPDATE DefaultTable SET Mode = 2, Delay = -1 WHERE Callsign = 'KA1'");
    f.program.stores().frequencySource.Refresh();
    f.program.stores().setEditingDatabase(true);
    f.program.window.notify();
    for (const char *name : mapElements)
        EXPECT_FALSE(child(name)->isVisibleTo(&window)) << name;
    for (const char *name : editElements)
        EXPECT_TRUE(child(name)->isVisibleTo(&window)) << name;
    // Only three top-level menus stay visible while editing.
    EXPECT_EQ(shownMenus(), (QStringList{"DataBase", "Edit", "Help"}));
    EXPECT_EQ(visibleColumns(stations()).size(), 23);
    EXPECT_EQ(child<QAbstractButton>("Mode2")->isChecked(), true);
    EXPECT_EQ(child<QAbstractButton>("Delay")->isChecked(), true);
    EXPECT_EQ(child<QAbstractButton>("LockOut")->isChecked(), false);
    // The caption counts records from 1.
    EXPECT_EQ(child("Data2")->findChild<QWidget *>("Caption")->property("text").toString(), "Record: 1");

    // The controls write the current record.
    child<QAbstractButton>("Mode3")->click();
    child<QAbstractButton>("LockOut")->click();
    // Mode3 and LockOut write to the current record at once, giving Mode 3 and Lockout -1 for KA1.
    EXPECT_EQ(
        queryColumn(f.stations, "SELECT Mode || ',' || Lockout FROM DefaultTable WHERE Callsign = 'KA1'"),
        QStringList{"3,-1"});
    child<QAbstractButton>("Next")->click();
    EXPECT_EQ(child("Data2")->findChild<QWidget *>("Caption")->property("text").toString(), "Record: 2");
    // Next moves both the caption and the grid's current row.
    EXPECT_EQ(stations()->currentIndex().row(), 1);

    child<QAbstractButton>("DoneEditing")->click();
    EXPECT_FALSE(f.program.stores().editingDatabase());
    for (const char *name : mapElements)
        EXPECT_TRUE(child(name)->isVisibleTo(&window)) << name;
    for (const char *name : editElements)
        EXPECT_FALSE(child(name)->isVisibleTo(&window)) << name;
    // Leaving edit mode shows all eight top-level menus again.
    EXPECT_EQ(shownMenus().size(), 8);
    EXPECT_EQ(visibleColumns(stations()), (QStringList{"Frequency", "DBA_Name", "City"}));
}

TEST_F(MainWindowTest, StationDroppedOnChannelRowThreeIsWrittenThere)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The press that starts the drag makes the row the current station.
    stations()->setCurrentIndex(stations()->model()->index(2, 0));
    EXPECT_EQ(f.program.stores().frequencySource.Recordset().AbsolutePosition(), 2);

    // The model's own mimeData for station row 2 is the payload that the enter, move and drop
    // events below all carry.
    const std::unique_ptr<QMimeData> mime(stations()->model()->mimeData({stations()->model()->index(2, 0)}));
    QTableView *grid = channels();
    // Aims at the centre of row 3, column 2 of the channel grid.
    const QPoint point = grid->visualRect(grid->model()->index(3, 2)).center();
    // The drag enters the channel grid, passes over row 3 and is dropped there.
    QDragEnterEvent enter(point, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    // The drag move alone makes the row under the pointer current.
    EXPECT_EQ(grid->currentIndex().row(), 3);
    QDropEvent drop(point, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drop);

    // Row 3 is channel 4, so WXJ39 lands in channel 4 and the map position follows to 3.
    EXPECT_EQ(stored("SELECT Channel FROM DefaultTable WHERE Callsign = 'WXJ39'"), "4");
    EXPECT_EQ(f.program.stores().channelMapSource.Recordset().AbsolutePosition(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "162.5500");

    // On the default map the drop is refused.
    f.program.window.channelGridEditable = false;
    // Calls the drop handler directly, since the grid is not editable.
    window.dropStationOnChannelRow(5);
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"You must first create or open a Channel Map."});
    // Only the one earlier drop is in the map; the refused drop wrote nothing.
    EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable WHERE Frequency <> 'Empty'"), "1");
}

TEST_F(MainWindowTest, PagingButtonsShowTheNextPageOfTheBank)
{
    f.showPage(500, 10, 0, 1); // 50 channels a bank: pages of 20, 20 and 10
    f.program.window.notify();
    auto firstChannel = [this] { return channels()->model()->index(0, 0).data().toInt(); };
    EXPECT_EQ(channels()->model()->rowCount(), 20);
    // Two Next clicks go from page 1 to page 3, channels 41 to 50.
    child<QAbstractButton>("NextRows")->click();
    child<QAbstractButton>("NextRows")->click();
    EXPECT_EQ(firstChannel(), 41);
    EXPECT_EQ(channels()->model()->rowCount(), 10);
    const int shortGrid = channels()->height();
    child<QAbstractButton>("PrevRows")->click();
    EXPECT_EQ(firstChannel(), 21);
    // The grid grows back when the page holds more rows.
    EXPECT_GT(channels()->height(), shortGrid);
    // "Next" is as wide as "Previous" and both sit on the grid's top corners.
    QWidget *prev = child("PrevRows");
    QWidget *next = child("NextRows");
    EXPECT_EQ(next->width(), prev->width());
    EXPECT_EQ(prev->geometry().left(), child("ChannelMapCaption")->geometry().left());
    EXPECT_EQ(next->geometry().right(), child("ChannelMapCaption")->geometry().right());
    EXPECT_EQ(prev->geometry().top(), child("ChannelMapCaption")->geometry().top());

    child<QTabBar>("BankTabs")->setCurrentIndex(3);
    // Bank 3 of 50-channel banks starts at 3 × 50 + 1 = 151.
    EXPECT_EQ(firstChannel(), 151);
}

TEST_F(MainWindowTest, KeysWarnOnArrowsSetEscAndAppendInEditMode)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString arrowMessage = "Pressing the arrow keys can cause confusing results. STOP IT!";
    channels()->setFocus();
    QTest::keyClick(channels(), Qt::Key_Down);
    EXPECT_EQ(f.t.prompts.messages(), QStringList{arrowMessage});
    // The key still acts on the grid.
    EXPECT_EQ(channels()->currentIndex().row(), 1);
    EXPECT_EQ(f.program.stores().channelMapSource.Recordset().AbsolutePosition(), 1);
    QTest::keyClick(stations(), Qt::Key_Down);
    QTest::keyClick(stations(), Qt::Key_Up);
    // Each arrow press warns once in either grid, so three presses give three messages.
    EXPECT_EQ(f.t.prompts.messages().size(), 3);

    EXPECT_FALSE(f.program.run().EscPressed);
    // Esc sets the flag even when it is typed on the tab bar.
    QTest::keyClick(child("BankTabs"), Qt::Key_Escape);
    EXPECT_TRUE(f.program.run().EscPressed);

    QTest::keyClick(stations(), Qt::Key_Return); // outside edit mode: nothing appended
    f.program.stores().setEditingDatabase(true);
    f.program.window.notify();
    QTest::keyClick(stations(), Qt::Key_Return);
    // Return in edit mode appended a sixth record, and the grid shows it.
    EXPECT_EQ(queryColumn(f.stations, "SELECT count(*) FROM DefaultTable"), QStringList{"6"});
    EXPECT_EQ(stations()->model()->rowCount(), 6);
    // The new record becomes the current row.
    EXPECT_EQ(stations()->currentIndex().row(), 5);

    // Enter in an open cell saves the cell first, then appends.
    QTableView *grid = stations();
    grid->edit(grid->model()->index(1, StationTableModel::City));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid);
    QTest::keyClicks(editor, "Waltham");
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits briefly so the Return can be processed before the checks below.
    QTest::qWait(10);
    EXPECT_EQ(queryColumn(f.stations, "SELECT City FROM DefaultTable WHERE Callsign = 'KB2'"),
              QStringList{"Waltham"});
    // The same Return also appended another record, making seven.
    EXPECT_EQ(grid->model()->rowCount(), 7);
}

} // namespace

TEST_F(MainWindowTest, ResetInterfaceFromTheHelpMenuPressesEveryCrossing)
{
    // Sets the parallel data port so the key presses appear in the port log at that address.
    f.program.profile().DataPort = 888;
    auto *reset = window.findChild<QAction *>("mnu_reset");
    ASSERT_TRUE(reset);
    ASSERT_TRUE(reset->isEnabled());
    reset->trigger();
    std::vector<int> downs; // data bytes with the key-down bit
    // Keeps the parallel writes to the data port that have bit 0x80 set, and masks each to its low
    // six bits.
    for (const auto &e : f.t.log.entries)
        if (e.kind == PortLog::Kind::Parallel && e.address == 888 && (e.value & 0x80))
            downs.push_back(e.value & 0x3F);
    // Expects 56 presses, with the masked codes running 0 through 55 in order.
    ASSERT_EQ(downs.size(), 56u);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(downs[i], i);
}

TEST_F(MainWindowTest, DownloadLocksTheOtherCommandsButKeepsEscLive)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    channels()->setFocus();
    // Sets the lock directly; notify applies it to the widgets.
    f.program.window.commandsLocked = true;
    f.program.window.notify();
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_FALSE(child<QTabBar>("BankTabs")->isEnabled());
    // Drops and in-place edits are switched off along with the grid itself.
    EXPECT_FALSE(channels()->acceptDrops());
    EXPECT_FALSE(channels()->isEnabled());
    EXPECT_EQ(channels()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Esc typed wherever the keyboard focus went when the grid was disabled.
    QWidget *focus = QApplication::focusWidget();
    // Falls back to the window when no widget has focus.
    QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
    EXPECT_TRUE(f.program.run().EscPressed);

    // Clearing the lock restores the menus and drop acceptance.
    f.program.window.commandsLocked = false;
    f.program.window.notify();
    EXPECT_TRUE(window.menuBar()->isEnabled());
    EXPECT_TRUE(channels()->acceptDrops());
}

// A user acting in the middle of "Clear Entire Map": another map opened, a
// tab chosen, the next page asked for. None of it may reach either map.
TEST_F(MainWindowTest, ClearWalkLocksTheWindowAgainstOtherCommands)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString other = f.t.path("other.map");
    ASSERT_TRUE(QFile::copy(f.map, other));
    // Gives the two maps distinct frequencies and Lockout 0, so any write to either one is visible
    // and cleared records show a nonzero Lockout.
    execOnStore(f.map, "UPDATE DefaultTable SET Frequency = '155.0000', Lockout = 0");
    execOnStore(other, "UPDATE DefaultTable SET Frequency = '460.0000', Lockout = 0");
    f.program.stores().channelMapSource.Refresh();
    f.program.window.notify();

    f.t.prompts.answer(UserPrompts::Answer::Yes);
    f.t.prompts.answerFile(other); // taken only if "Open a Channel Map" ran
    auto *tabs = child<QTabBar>("BankTabs");
    bool lockedDuringWalk = false;
    int tabDuringWalk = -1;
    // At the thirtieth pending-event call the clear is under way. The hook records the lock state
    // and tab, then tries opening a map, changing the tab by key and by index, and paging.
    f.t.prompts.atEvents(30, [&] {
        lockedDuringWalk = !window.menuBar()->isEnabled() && !tabs->isEnabled() && !channels()->isEnabled() &&
                           !child("NextRows")->isEnabled();
        tabDuringWalk = f.program.window.selectedBankTab;
        window.findChild<QAction *>("mnu_suopen")->trigger();
        QTest::keyClick(tabs, Qt::Key_Right);
        QTest::mouseClick(child("NextRows"), Qt::LeftButton);
        tabs->setCurrentIndex(7);
    });
    window.findChild<QAction *>("mnu_Empty3")->trigger();

    EXPECT_TRUE(lockedDuringWalk);
    EXPECT_EQ(tabDuringWalk, 1);
    // The queued file answer is still unused, so Open a Channel Map never ran.
    EXPECT_FALSE(f.t.prompts.allAnswersUsed()); // the file chooser never opened
    EXPECT_EQ(f.program.stores().channelMapSource.DatabaseName(), f.map);
    // The walk cleared its 200 channels and nothing else; the other map is untouched.
    EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable WHERE Frequency = 'Empty' AND Lockout <> 0"), "200");
    // Channel 201 keeps its frequency; the walk stopped after 200.
    EXPECT_EQ(stored("SELECT Channel FROM DefaultTable WHERE Frequency = '155.0000'"), "201");
    // All 201 records of the other map are unchanged.
    EXPECT_EQ(queryColumn(other, "SELECT count(*) FROM DefaultTable WHERE Frequency = '460.0000'"),
              QStringList{"201"});
    // The busy pointer came on before the first record and went off after the last.
    const auto &calls = f.t.prompts.calls();
    std::vector<int> busy;
    for (const auto &c : calls)
        if (c.kind == ScriptedPrompts::Kind::Busy)
            busy.push_back(c.number);
    // The busy pointer was switched on once and off once.
    EXPECT_EQ(busy, (std::vector<int>{1, 0}));
    EXPECT_TRUE(window.menuBar()->isEnabled());
    EXPECT_TRUE(tabs->isEnabled());
    // After the walk, the tab bar and the selected bank agree.
    EXPECT_EQ(tabs->currentIndex(), f.program.window.selectedBankTab);
}

TEST_F(MainWindowTest, BankTabsChosenByKeyOrWheelSelectTheirBank)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *tabs = child<QTabBar>("BankTabs");
    auto firstChannel = [this] { return channels()->model()->index(0, 0).data().toInt(); };
    // Selects row 4 first, so the check below can show that changing tab clears the selection.
    channels()->setCurrentIndex(channels()->model()->index(4, 1));

    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(f.program.window.selectedBankTab, 1);
    EXPECT_EQ(firstChannel(), 21);
    // Position 20 is the first record of bank 1 (zero-based).
    EXPECT_EQ(f.program.stores().channelMapSource.Recordset().AbsolutePosition(), 20);
    EXPECT_TRUE(f.program.window.channelGridCaption.endsWith("(Channels 21 - 40)"));
    // The new bank shows no selected row until one is chosen.
    EXPECT_TRUE(channels()->selectionModel()->selectedRows().isEmpty());

    // One wheel notch of -120. Only a move away from tab 1 is asserted, not its direction.
    QWheelEvent wheel(QPointF(10, 5), tabs->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(tabs, &wheel);
    EXPECT_NE(tabs->currentIndex(), 1);
    EXPECT_EQ(f.program.window.selectedBankTab, tabs->currentIndex());
    // With 20-channel banks, each tab's first channel is 20 × index + 1.
    EXPECT_EQ(firstChannel(), 20 * tabs->currentIndex() + 1);

    // A press on the bank's first row selects it.
    QTest::mouseClick(channels()->viewport(), Qt::LeftButton, {},
                      channels()->visualRect(channels()->model()->index(0, 1)).center());
    EXPECT_EQ(channels()->selectionModel()->selectedRows().size(), 1);

    // A bank the scanner does not have is told, and the tab stays chosen.
    f.program.profile().NumberOfBanks = 5;
    f.program.profile().NumberOfChannels = 100;
    tabs->setCurrentIndex(4);
    f.t.prompts.clear();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"There are not this many banks in your scanner."});
    // The message is shown, but the tab bar still moves to the tab chosen.
    EXPECT_EQ(tabs->currentIndex(), 5);
}

TEST_F(MainWindowTest, ChannelCellsEditThroughTheRecordSet)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView *grid = channels();
    // Opens an editor with F2 on the given cell. It returns null when focus stays on the grid,
    // meaning no editor opened.
    auto openEditor = [grid](int row, int column) -> QWidget * {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        return editor && editor != grid ? editor : nullptr;
    };

    QWidget *editor = openEditor(2, ChannelTableModel::DBA_Name);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Harbor Master");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10); // the delegate commits from the event loop
    EXPECT_EQ(stored("SELECT DBA_Name FROM DefaultTable WHERE Channel = 3"), "Harbor Master");
    // Editing a cell moves the map position to that cell's record.
    EXPECT_EQ(f.program.stores().channelMapSource.Recordset().AbsolutePosition(), 2);

    // The channel number opens no editor.
    EXPECT_FALSE(openEditor(4, ChannelTableModel::ChannelNumber));

    // An empty frequency is refused with the engine's message; the record keeps its value.
    editor = openEditor(5, ChannelTableModel::Frequency);
    ASSERT_TRUE(editor);
    // Select-all and Backspace leave the editor empty before Return commits it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    ASSERT_EQ(f.t.prompts.messages().size(), 1);
    EXPECT_FALSE(f.t.prompts.messages().first().isEmpty());
    EXPECT_EQ(stored("SELECT Frequency FROM DefaultTable WHERE Channel = 6"), "Empty");
    // The grid still shows the stored "Empty" after the refusal.
    EXPECT_EQ(grid->model()->index(5, ChannelTableModel::Frequency).data().toString(), "Empty");

    // The reserved default map takes no edits.
    f.program.window.channelGridEditable = false;
    f.program.window.notify();
    EXPECT_FALSE(openEditor(2, ChannelTableModel::City));
}

namespace {

// The dialog opened from the menu: option 1 with "2.5" transfers two stations;
// while the walk runs its own controls and the window's commands are locked,
// Esc stops the walk and leaves the dialog open; "Done" closes it.
TEST_F(MainWindowTest, TransferOptionsDialogDrivesTheWalkAndLocksDuringIt)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Starts the map at position 0 so the transfer writes from channel 1.
    f.program.stores().channelMapSource.Recordset().setAbsolutePosition(0);
    bool ran = false;
    // Triggering the menu entry runs the dialog modally and returns only after it closes, so the
    // whole script runs from a zero timer inside that loop. An ASSERT here only leaves the lambda,
    // which leaves ran false for the check after the trigger.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Transfer Options");
        auto *count = dialog->findChild<QLineEdit *>("Count");
        // The count field shows 20 and stays disabled until Option1 is chosen.
        EXPECT_EQ(count->text(), "20");
        EXPECT_FALSE(count->isEnabled());
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("Option1"), Qt::LeftButton);
        EXPECT_TRUE(count->isEnabled());
        count->selectAll();
        // Typing "2.5" transfers two records, as the message checked next reports.
        QTest::keyClicks(count, "2.5");
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("Command1"), Qt::LeftButton);
        EXPECT_EQ(f.t.prompts.messages(), QStringList{"       2 Records Transferred"});
        // Channels 1 and 2 get the first two stations; channel 3 stays empty.
        EXPECT_EQ(stored("SELECT Callsign FROM DefaultTable WHERE Channel <= 3 ORDER BY Channel"),
                  "KA1,KB2,");

        // Option 0 goes on from where the count stopped (channel 2 rewritten
        // with its station); Esc after that record stops it, the dialog stays.
        f.t.prompts.clear();
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("Option0"), Qt::LeftButton);
        bool lockedDuringWalk = false;
        // Two pending-event calls after the current count, the walk is under way. The hook checks
        // that the dialog's buttons and the menu are disabled, tries Clear Entire Map, then
        // presses Esc.
        f.t.prompts.atEvents(f.t.prompts.eventCount() + 2, [&] {
            lockedDuringWalk = !dialog->findChild<QWidget *>("Command1")->isEnabled() &&
                               !dialog->findChild<QWidget *>("Done")->isEnabled() &&
                               !window.menuBar()->isEnabled();
            window.findChild<QAction *>("mnu_Empty3")->trigger(); // ignored while locked
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("Command1"), Qt::LeftButton);
        EXPECT_TRUE(lockedDuringWalk);
        EXPECT_TRUE(dialog->isVisible());
        // Stopping with Esc beeps once.
        EXPECT_EQ(f.t.prompts.count(ScriptedPrompts::Kind::Beep), 1);
        EXPECT_EQ(stored("SELECT count(*) FROM DefaultTable WHERE Frequency <> 'Empty'"), "2");
        // Done is enabled again once the walk stops.
        EXPECT_TRUE(dialog->findChild<QWidget *>("Done")->isEnabled());
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("Done"), Qt::LeftButton);
        ran = true;
    });
    window.findChild<QAction *>("mnu_TransferDialog")->trigger();
    EXPECT_TRUE(ran);
    // No modal dialog remains once the trigger returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.menuBar()->isEnabled());
}

// A scanner made from the template has no banks until its profile is given
// some: the map area says where to set them, and every command that works on
// a bank says the scanner has none, without asking or writing anything.
TEST(MainWindowWithoutBanks, NewScannerShowsWhereToSetBanksAndRefusesBankCommands)
{
    // A fresh install started through StartUp has a scanner with banks, so the no-banks line
    // starts hidden.
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    MainWindow window{t.program};
    auto *line = window.findChild<QLabel *>("NoBanks");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisibleTo(&window));
    EXPECT_TRUE(window.findChild<QWidget *>("ChannelMap")->isVisibleTo(&window));

    t.prompts.clear();
    // Queues the new scanner's name for CreateConfiguration to read.
    t.prompts.answerInput("BC9000");
    ASSERT_TRUE(ScannerConfiguration(t.program).CreateConfiguration());
    // Creating the scanner raises no message box.
    EXPECT_TRUE(t.prompts.messageBoxes().empty());
    EXPECT_TRUE(line->isVisibleTo(&window));
    EXPECT_EQ(line->text(), "This scanner has no banks yet. Set its banks and channels in Settings > "
                            "Configure Active Scanner.");
    for (const char *name : {"ChannelMapCaption", "ChannelMap", "BankTabs", "PrevRows", "NextRows"})
        EXPECT_FALSE(window.findChild<QWidget *>(name)->isVisibleTo(&window)) << name;

    // Everything the prompts saw, but the pending-event calls.
    auto said = [&] {
        QStringList out;
        for (const auto &call : t.prompts.calls())
            if (call.kind != ScriptedPrompts::Kind::Events)
                out << QString::number(int(call.kind)) + ": " + call.message.text;
        return out;
    };
    // Each command must produce exactly one prompt, of kind 0, whose text is the no-banks line.
    const QStringList noBanks{"0: " + line->text()};
    const char *const commands[] = {
        "mnu_selchan",  "mnu_selbank",       "mnu_allbanks",    "mnu_SaveBank",       "mnu_LoadBank",
        "mnu_CopyBank", "mnu_PasteBank",     "mnu_Empty1",      "mnu_skip1",          "mnu_Empty2",
        "mnu_Skip2",    "mnu_Empty3",        "mnu_Skip3",       "mnu_TransferDialog", "mnu_PrintBank",
        "mnu_PrintAll", "mnu_ProbeUnsorted", "mnu_ProbeSorted", "mnu_MapImportCsv",   "mnu_MapExportCsv",
        "mnu_changed"};
    for (const char *name : commands) {
        t.prompts.clear();
        auto *action = window.findChild<QAction *>(name);
        ASSERT_TRUE(action) << name;
        action->trigger();
        EXPECT_EQ(said(), noBanks) << name;
        // None of the commands leaves a dialog open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    }
    t.prompts.clear();
    window.showDetails(true, 0);
    EXPECT_EQ(said(), noBanks) << "details";
    // CopiedBank is still -1 after every command, Copy included.
    EXPECT_EQ(t.program.stores().CopiedBank, -1);
}

} // namespace
