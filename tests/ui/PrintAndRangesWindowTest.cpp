/*
 * GUI tests that drive MainWindow through its menu actions and check the Print All Banks preview
 * and the Set Search Ranges dialog. Each test builds a WindowFixture and shows the window, then
 * arms its callbacks before triggering the action: atEvents runs code at a given event count, and
 * whenModalShows runs code once a dialog of that type appears. The action opens a modal dialog and
 * does not return until that dialog closes, so every assertion runs after the trigger line. The
 * range tests compare the keys logged at port 888 with the expected key presses.
 */
#include "ShownWindow.h"
#include "WindowFixture.h"

#include "keypad/KeypadDecoder.h"
#include "programming/KeypadDownloadFixture.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A keypad on the parallel port at 888 and a Search.mdb with these rows.
void setUpRanges(WindowFixture &f, const char *rows)
{
    Program &p = f.program;
    // Key names are indexed by key position, with "/" for unused positions; pressedNames turns the
    // logged writes back into these names.
    const QStringList names = {"1", "2", "3", "SCAN", "MAN", "/", "/",   "/", "4", "5", "6", "L/O", "DELAY",
                               "/", "/", "/", "7",    "8",   "9", "PGM", "E", "/", "/", "/", ".",   "0"};
    for (int i = 0; i < names.size(); ++i)
        p.profile().KeyName[i] = names[i];
    // Each range is sent as PGM, lower, E, upper, E, so (1, 'NOAA', 162.4, 162.55) becomes "PGM 1
    // 6 2 . 4 E 1 6 2 . 5 5 E".
    setSteps(p.profile().ScanSequence, {"PGM", "Enter Frequency", "E", "Enter Frequency", "E"});
    p.preferences().InstallPath = f.t.path("install/");
    // The directory must exist before execOnStore can create Search.mdb inside it.
    QDir().mkpath(p.preferences().InstallPath);
    const QString store = p.preferences().InstallPath + "Search.mdb";
    execOnStore(store, "CREATE TABLE Entries (\"Mem #\" INTEGER, Description TEXT, Lower REAL, Upper REAL)");
    // Rows are appended right after VALUES, so callers pass comma-separated tuples.
    execOnStore(store, QStringLiteral("INSERT INTO Entries VALUES ") + rows);
}

} // namespace

TEST(PrintAndRangesWindow, PrintAllBanksOpensAPreviewAndLocksTheWindowWhileComposing)
{
    WindowFixture f;
    ShownMainWindow window(f.program);
    f.t.prompts.answerFile(f.t.path("other.map")); // taken only if "Open a Channel Map" ran
    bool lockedWhileComposing = false;
    // The second event falls inside page composition, where the menu must be disabled and the open
    // action must be ignored.
    f.t.prompts.atEvents(2, [&] {
        lockedWhileComposing = !window.menuBar()->isEnabled();
        window.findChild<QAction *>("mnu_suopen")->trigger();
    });
    int pages = -1;
    QString title;
    // Registered before the trigger, because the trigger blocks in the modal preview.
    whenModalShows<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        title = preview->windowTitle();
        pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
        // Rejecting the preview ends the modal loop so that the trigger returns.
        preview->reject();
    });
    window.findChild<QAction *>("mnu_PrintAll")->trigger();

    EXPECT_EQ(title, QStringLiteral("Print All Banks"));
    EXPECT_EQ(pages, 5); // 200 channels in 10 banks: two banks a page
    EXPECT_TRUE(lockedWhileComposing);
    EXPECT_FALSE(f.t.prompts.allAnswersUsed());
    // The channel map source is unchanged, which shows that the open attempt did nothing.
    EXPECT_EQ(f.program.stores().channelMapSource.DatabaseName(), f.map);
    EXPECT_TRUE(window.menuBar()->isEnabled());
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
}

TEST(PrintAndRangesWindow, SetSearchRangesShowsTheTableAndLocksItselfDuringDownloadAll)
{
    WindowFixture f;
    Program &p = f.program;
    setUpRanges(f, "(1, 'NOAA', 162.4, 162.55), (2, 'Air', 118, 137)");
    ShownMainWindow window(p);
    f.t.prompts.answerFile(f.t.path("other.map")); // taken only if "Open a Channel Map" ran

    QString title;
    QStringList headers, buttons;
    bool lockedDuringRun = false;
    whenModalShows<QDialog>([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto *grid = dialog->findChild<QTableView *>();
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        for (auto *b : dialog->findChildren<QPushButton *>())
            buttons << b->text();
        auto *done = dialog->findChild<QPushButton *>("Done");
        // The first range has gone out when its pending events run.
        f.t.prompts.atEvents(f.t.prompts.eventCount() + 1, [&, dialog, done, grid] {
            lockedDuringRun = !done->isEnabled() && !grid->isEnabled() && !window.menuBar()->isEnabled() &&
                              dialog->isVisible();
            // Both the open action and the DONE click must be ignored while the download runs;
            // otherwise the dialog would close or the map would change.
            window.findChild<QAction *>("mnu_suopen")->trigger();
            QTest::mouseClick(done, Qt::LeftButton);
        });
        // The click returns only after every range has been sent, so the checks below see the
        // state after the run.
        QTest::mouseClick(dialog->findChild<QPushButton *>("DownloadAll"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(done->isEnabled());
        // This second DONE click, now enabled, is the one that closes the dialog.
        QTest::mouseClick(done, Qt::LeftButton);
    });
    window.findChild<QAction *>("mnu_ranges")->trigger();

    EXPECT_EQ(title, QStringLiteral("Set Search Ranges"));
    EXPECT_EQ(headers, QStringList({"Mem #", "Description", "Lower", "Upper"}));
    EXPECT_EQ(buttons, QStringList({"DOWNLOAD SELECTION", "DOWNLOAD ALL", "DONE"}));
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_EQ(pressedNames(f.t.log, 888, p.profile().KeyName).join(' '),
              QStringLiteral("PGM 1 6 2 . 4 E 1 6 2 . 5 5 E PGM 1 1 8 E 1 3 7 E"));
    // The leading spaces are part of the message text.
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"      Download Complete"});
    EXPECT_FALSE(f.t.prompts.allAnswersUsed());
    EXPECT_EQ(f.program.stores().channelMapSource.DatabaseName(), f.map);
}

TEST(PrintAndRangesWindow, EscInTheRangesWindowStopsDownloadAll)
{
    WindowFixture f;
    setUpRanges(f, "(1, 'A', 151, 152), (2, 'B', 153, 154), (3, 'C', 155, 156)");
    ShownMainWindow window(f.program);
    bool stillOpen = false;
    whenModalShows<QDialog>([&](QDialog *dialog) {
        // Esc arrives during the first range and must stop the walk without closing the dialog.
        f.t.prompts.atEvents(f.t.prompts.eventCount() + 1,
                             [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        QTest::mouseClick(dialog->findChild<QPushButton *>("DownloadAll"), Qt::LeftButton);
        stillOpen = dialog->isVisible();
        // The dialog is still open here, so the test closes it itself.
        dialog->reject();
    });
    window.findChild<QAction *>("mnu_ranges")->trigger();

    EXPECT_TRUE(stillOpen); // Esc stopped the download, not the window
    EXPECT_EQ(pressedNames(f.t.log, 888, f.program.profile().KeyName).join(' '),
              QStringLiteral("PGM 1 5 1 E 1 5 2 E"));
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
    // The interruption is signalled by a single beep rather than by a message.
    EXPECT_EQ(f.t.prompts.count(ScriptedPrompts::Kind::Beep), 1);
}

TEST(PrintAndRangesWindow, PreviewClicksWhileAllBanksIsLaidOutStartNoSecondLayout)
{
    WindowFixture f;
    ShownMainWindow window(f.program);
    QStringList triggered;
    // At event 2 the preview exists but the pages are still being laid out; orientation, zoom and
    // paging actions are fired now to check that they start no second layout.
    f.t.prompts.atEvents(2, [&] {
        auto *preview = window.findChild<QPrintPreviewDialog *>();
        ASSERT_TRUE(preview);
        for (QAction *action : preview->findChildren<QAction *>()) {
            // Mnemonic ampersands are stripped so the text matching works whatever accelerator the
            // action uses.
            const QString text = action->text().remove(u'&');
            if (text.contains("Landscape", Qt::CaseInsensitive) ||
                text.contains("Zoom in", Qt::CaseInsensitive) ||
                text.contains("Next page", Qt::CaseInsensitive)) {
                triggered << text;
                action->trigger();
            }
        }
    });
    int pages = -1;
    // Starts as Landscape so the Portrait check fails if the callback never ran.
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    whenModalShows<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
        orientation = preview->printer()->pageLayout().orientation();
        preview->reject();
    });
    window.findChild<QAction *>("mnu_PrintAll")->trigger();

    EXPECT_EQ(triggered.size(), 3) << triggered.join(", ").toStdString();
    EXPECT_TRUE(f.t.prompts.messages().isEmpty()); // no "Printer Error"
    // Still five pages, and still Portrait, so the Landscape action fired mid-layout was ignored.
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(orientation, QPageLayout::Portrait);
    EXPECT_TRUE(window.menuBar()->isEnabled());
}

TEST(PrintAndRangesWindow, ARowJustTypedDoesNotMoveTheRecordsDownloadAllWalks)
{
    WindowFixture f;
    Program &p = f.program;
    setUpRanges(f, "(1, 'NOAA', 162.4, 162.55), (2, 'Air', 118, 137)");
    ShownMainWindow window(p);
    int rows = 0;
    whenModalShows<QDialog>([&](QDialog *dialog) {
        auto *grid = dialog->findChild<QTableView *>();
        // A lower limit typed into the blank row, its cell editor still open.
        const QModelIndex blank = grid->model()->index(2, 2);
        grid->setCurrentIndex(blank);
        grid->edit(blank);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, "150");
        // Pressing DOWNLOAD ALL takes the focus: the editor hands its text over first.
        Q_EMIT grid->itemDelegate()->commitData(editor);
        Q_EMIT grid->itemDelegate()->closeEditor(editor);
        // Flushing events during the download lets any change that was queued for the typed row
        // take effect mid-walk.
        f.t.prompts.atEvents(f.t.prompts.eventCount() + 1, [] { QApplication::processEvents(); });
        dialog->findChild<QPushButton *>("DownloadAll")->click();
        // Counted after the click returns, once the download has finished.
        rows = grid->model()->rowCount();
        dialog->reject();
    });
    window.findChild<QAction *>("mnu_ranges")->trigger();

    // Two stored ranges, the typed one, and a new blank row.
    EXPECT_EQ(rows, 4); // the new range and the blank row
    // The new range has no description and stores nothing; both others go out.
    EXPECT_EQ(pressedNames(f.t.log, 888, p.profile().KeyName).join(' '),
              QStringLiteral("PGM 1 6 2 . 4 E 1 6 2 . 5 5 E PGM 1 1 8 E 1 3 7 E"));
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"      Download Complete"});
}
