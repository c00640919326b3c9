/*
 * Drives the import windows through Qt: the Grove help dialog on its own and from the menu, the
 * conversion status window raised through QtUserPrompts, and a Probe import started from the main
 * window's menu. Modal dialogs are closed from a zero-delay QTimer callback, which runs once
 * exec() has entered its event loop; without it the test would block there. Each fixture test
 * first shows the MainWindow and waits for it to be exposed, so geometry and active-modal checks
 * see a real window.
 */
#include "DbfTable.h"
#include "ui/WindowFixture.h"

#include "import/FieldMapping.h"
#include "ui/ConversionStatusWindow.h"
#include "ui/GroveHelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtUserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(GroveHelpWindow, ListsTheGroveFieldsInOrderAndClosesOnDone)
{
    GroveHelpWindow help;
    EXPECT_EQ(help.windowTitle(), "Grove Import Help");
    EXPECT_EQ(
        help.findChild<QLabel *>("HelpText")->text(),
        "Your Grove database (.dbf) must have these and only these fields assigned and in the same order "
        "shown.\n\nCity\nFrequency\nService\nDBA\nState\nCallsign\nCounty\nClass\nXmit Lat\nXmit "
        "Long\nTX_Ant_Height\nPower\nEmission\n\nRecords will be appended at the end of the frequency "
        "database.");
    // exec() blocks until the dialog closes, so the DONE button is clicked from a timer that fires
    // inside exec's own event loop; the test expects that click to end the dialog as Accepted.
    QTimer::singleShot(0, &help, [&help] {
        for (QPushButton *b : help.findChildren<QPushButton *>())
            if (b->text() == "DONE")
                b->click();
    });
    EXPECT_EQ(help.exec(), QDialog::Accepted);
}

class ImportWindowTest : public ::testing::Test
{
protected:
    // Declared before window, so the fixture is built first and the MainWindow can be constructed
    // on its program.
    WindowFixture f;
    MainWindow window{f.program};
};

TEST_F(ImportWindowTest, GroveHelpOpensModallyFromTheMenu)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QString shown;
    // Runs inside the modal loop the menu action starts: it records the modal's title and accepts
    // it so trigger() can return; if no modal is up, shown stays empty and the check below fails.
    QTimer::singleShot(0, &window, [&shown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            static_cast<QDialog *>(modal)->accept();
        }
    });
    window.findChild<QAction *>("mnu_GroveHelp")->trigger();
    EXPECT_EQ(shown, "Grove Import Help");
    // The help entry asks no scripted prompt, so the prompt log stays empty.
    EXPECT_TRUE(f.t.prompts.calls().empty());
}

TEST_F(ImportWindowTest, TheStatusWindowCountsAndTakesEsc)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtUserPrompts prompts([] { return QString(); });
    prompts.setParentWidget(&window);
    prompts.conversionStatus("300 Records to convert.", 0, 300);
    auto *status = window.findChild<ConversionStatusWindow *>("ConvertingDatabase");
    ASSERT_TRUE(status);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status));
    EXPECT_EQ(status->windowTitle(), "Converting Database");
    EXPECT_EQ(status->countLine(), "300 Records to convert.");
    const QRect free = status->screen()->availableGeometry();
    // The window is centred across the free screen width and placed a quarter of the free height
    // down: with a free area 1000 high and a window 200 high, y is top + 200.
    EXPECT_EQ(status->x(), free.left() + (free.width() - status->width()) / 2);
    EXPECT_EQ(status->y(), free.top() + (free.height() - status->height()) / 4);
    QStringList labels;
    for (QLabel *l : status->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("This may take several minutes!"));

    // A second call with the same text updates the done count of the window already found above.
    prompts.conversionStatus("300 Records to convert.", 128, 300);
    EXPECT_EQ(status->done(), 128);

    // The main window is locked during a walk; Esc in the status window still stops it.
    f.program.window.commandsLocked = true;
    f.program.window.notify();
    // Cleared first, so the check after the key press shows Esc set it.
    f.program.run().EscPressed = false;
    QTest::keyClick(status, Qt::Key_Escape);
    EXPECT_TRUE(f.program.run().EscPressed);

    prompts.closeConversionStatus();
    EXPECT_FALSE(window.findChild<ConversionStatusWindow *>("ConvertingDatabase"));
}

TEST_F(ImportWindowTest, ImportEntriesRunTheirCommandsUnderTheWindowLock)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString tables = f.t.path("tables");
    QDir().mkpath(tables);
    DbfTable probe = probeTable();
    for (int i = 0; i < 300; ++i)
        probe.rows.append(rowWith(18, {{1, 150.0}, {11, "KZ"}}));
    probe.write(tables + "/probe.dbf");

    f.t.prompts.answerFile(tables + "/probe.dbf");
    f.t.prompts.answerTable("probe");
    f.t.prompts.answerFile(f.t.path("other.mdb")); // taken only if "Open a Frequency Database" ran
    bool locked = false;
    // At the second prompt event, during the import, the menu bar should be disabled and both menu
    // actions should do nothing; the third file answer staying unused (checked below) shows the
    // open-database command did not run.
    f.t.prompts.atEvents(2, [&] {
        locked = !window.menuBar()->isEnabled();
        window.findChild<QAction *>("mnu_dbopen")->trigger();
        window.findChild<QAction *>("mnu_ImportPercon")->trigger();
    });
    window.findChild<QAction *>("mnu_ImportProbe")->trigger();

    EXPECT_TRUE(locked);
    EXPECT_FALSE(f.t.prompts.allAnswersUsed());
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"              Conversion Complete"});
    EXPECT_EQ(queryColumn(f.stations, "SELECT count(*) FROM DefaultTable WHERE Callsign = 'KZ'"),
              QStringList{"300"});
    // The grid shows the added rows.
    EXPECT_EQ(window.findChild<QTableView *>("FrequencyDbase")->model()->rowCount(), 305);
    // The lock is lifted once the import returns.
    EXPECT_TRUE(window.menuBar()->isEnabled());
}

} // namespace
