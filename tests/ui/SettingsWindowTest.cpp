/*
 * Drives the settings windows (drag-drop options, default directories, the scanner and screen-size
 * menu entries) on a StartedInstall fixture whose files live under its own install directory. Each
 * test builds a dialog or the main window over t.program, clicks options or triggers actions, then
 * checks the program's preferences and profile, the written profile file and the startup settings.
 * Drag-drop choices apply on each click, while the directories dialog keeps its changes on Done
 * and restores the old paths on Cancel. The last test uses prompts.atEvents to act while a scanner
 * switch is still running.
 */
#include "StartedInstall.h"

#include "ui/ControlPanelWindow.h"
#include "ui/DefaultDirectoriesDialog.h"
#include "ui/DragDropOptionsDialog.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Takes any QObject as the parent so it also searches the main window; records a non-fatal failure
// naming the child when it is absent.
template <typename T = QWidget> T *child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

// Each action's text gets " off" appended when it is disabled, so one list comparison checks both
// names and enabled state, e.g. {"A", "B off"}.
QStringList entries(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text() + (a->isEnabled() ? "" : " off");
    return out;
}

} // namespace

TEST(SettingsWindow, DragDropOptionsSetTheValuesOnClickAndKeepThemAfterTheCloseBox)
{
    StartedInstall t;
    // These presets decide which option starts checked: Delay 1, Lockout 0, Mode 2.
    t.program.preferences().DelayDefault = 1;
    t.program.preferences().LockoutDefault = 0;
    t.program.preferences().ModeDefault = 2;
    DragDropOptionsDialog dialog(t.program, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Drag-Drop Options");
    EXPECT_EQ(child<QGroupBox>(&dialog, "DelayFrame")->title(), " Delay ");
    EXPECT_EQ(child<QGroupBox>(&dialog, "ModeFrame")->title(), " Mode ");
    using F = DragDropOptions::Frame;
    EXPECT_EQ(dialog.option(F::Mode, 2)->text(), "Drag-Drop  Mode From Database");
    EXPECT_EQ(dialog.option(F::Lockout, 1)->text(), "Force Lockout ON");
    EXPECT_TRUE(dialog.option(F::Delay, 1)->isChecked());
    EXPECT_TRUE(dialog.option(F::Lockout, 0)->isChecked());
    EXPECT_TRUE(dialog.option(F::Mode, 2)->isChecked());

    QTest::mouseClick(dialog.option(F::Delay, 2), Qt::LeftButton);
    EXPECT_EQ(t.program.preferences().DelayDefault, 2); // at once, the dialog still open
    QTest::mouseClick(dialog.option(F::Lockout, 1), Qt::LeftButton);
    QTest::mouseClick(dialog.option(F::Mode, 0), Qt::LeftButton);
    dialog.close();
    EXPECT_EQ(t.program.preferences().DelayDefault, 2);
    EXPECT_EQ(t.program.preferences().LockoutDefault, 1);
    EXPECT_EQ(t.program.preferences().ModeDefault, 0);
    // Closing through the close box keeps the values in preferences but writes none to the startup
    // settings, which read back their fallback "unset".
    EXPECT_EQ(t.program.startupSetting("DelayDefault", "unset"), "unset");
}

TEST(SettingsWindow, DefaultDirectoriesBindTheTreeTheOptionsAndTheButtons)
{
    StartedInstall t;
    const QString stations = t.path("stations");
    const QString maps = t.path("maps");
    QDir().mkpath(stations);
    QDir().mkpath(maps);
    const QString database = t.program.profile().DatabasePath;
    const QString map = t.program.profile().MapPath;
    // Emitting activated for the path's model index stands for a user's choice wherever the row is
    // drawn; the assertion fails when the model has no index for the path.
    auto choose = [](DefaultDirectoriesDialog &d, const QString &path) {
        const QModelIndex index = d.fileSystem()->index(path);
        ASSERT_TRUE(index.isValid()) << path.toStdString();
        Q_EMIT d.directories()->activated(index);
    };
    using O = DefaultDirectories::Option;
    {
        DefaultDirectoriesDialog dialog(t.program, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Set Default Directories");
        EXPECT_TRUE(dialog.option(O::Databases)->isChecked());
        EXPECT_EQ(dialog.option(O::Databases)->text(), "Look in " + database + " for Frequency Databases.");
        choose(dialog, stations);
        // Activation updates DatabasePath and the option's caption at once; the Cancel below must
        // undo both paths.
        EXPECT_EQ(t.program.profile().DatabasePath, stations);
        EXPECT_EQ(dialog.option(O::Databases)->text(), "Look in " + stations + " for Frequency Databases.");
        QTest::mouseClick(dialog.option(O::Maps), Qt::LeftButton);
        // Switching to Maps moves the tree's current index to the profile's map directory;
        // cleanPath removes trailing separators on both sides before comparing.
        EXPECT_EQ(QDir::cleanPath(dialog.fileSystem()->filePath(dialog.directories()->currentIndex())),
                  QDir::cleanPath(map));
        choose(dialog, maps);
        EXPECT_EQ(dialog.option(O::Maps)->text(), "Look in " + maps + " for Channel Maps.");
        QTest::mouseClick(child<QPushButton>(&dialog, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // After Cancel both profile paths are back to their values from before the dialog.
    EXPECT_EQ(t.program.profile().DatabasePath, database);
    EXPECT_EQ(t.program.profile().MapPath, map);
    {
        DefaultDirectoriesDialog dialog(t.program, nullptr);
        dialog.show();
        choose(dialog, stations);
        QTest::mouseClick(child<QPushButton>(&dialog, "Done"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(t.program.profile().DatabasePath, stations);
    // Done also writes the profile file: a ";DatabasePath" line followed by the path, with CRLF
    // endings, in the local 8-bit encoding.
    QFile f(t.install + "PRO2032.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains((";DatabasePath\r\n" + stations + "\r\n").toLocal8Bit()));
}

// The tree opens at the selected option's directory, expanded down to it and
// scrolled to it, also below a hidden directory as the per-user data directory
// is, and follows the other option.
TEST(SettingsWindow, DefaultDirectoriesTreeOpensAtTheOptionsDirectory)
{
    StartedInstall t;
    // The database directory sits below a hidden ".local" directory.
    const QString databases = QDir::cleanPath(t.path(".local/share/Dialoom/stations"));
    const QString maps = QDir::cleanPath(t.path("maps/user"));
    QDir().mkpath(databases);
    QDir().mkpath(maps);
    // Enough neighbours that the directory is out of view unless scrolled to.
    for (int i = 0; i < 150; ++i) {
        // The zero-padded names s000 to s149 and 000 to 149 sort before "stations" and "user", so
        // each target lands below all 150 of its neighbours.
        QDir().mkpath(t.path(QStringLiteral(".local/share/Dialoom/s%1").arg(i, 3, 10, QLatin1Char('0'))));
        QDir().mkpath(t.path(QStringLiteral("maps/%1").arg(i, 3, 10, QLatin1Char('0'))));
    }
    // The profile holds the paths with a trailing slash while the checks compare against the
    // cleaned paths, so the dialog must match the two forms.
    t.program.profile().DatabasePath = databases + '/';
    t.program.profile().MapPath = maps + '/';

    using Dialog = DefaultDirectoriesDialog;
    // Passes only when the current index is the path, every ancestor up to the root is expanded
    // and its row lies inside the viewport; the failure message names the first condition that
    // failed.
    const auto shows = [](Dialog &dialog, const QString &path) -> testing::AssertionResult {
        const QTreeView *tree = dialog.directories();
        const QModelIndex current = tree->currentIndex();
        if (dialog.fileSystem()->filePath(current) != path)
            return testing::AssertionFailure()
                   << "current " << dialog.fileSystem()->filePath(current).toStdString();
        for (QModelIndex up = current.parent(); up.isValid() && up != tree->rootIndex(); up = up.parent())
            if (!tree->isExpanded(up))
                return testing::AssertionFailure()
                       << "collapsed " << dialog.fileSystem()->filePath(up).toStdString();
        if (!tree->viewport()->rect().contains(tree->visualRect(current)))
            return testing::AssertionFailure() << "out of view";
        return testing::AssertionSuccess();
    };
    // The file system model reads directories in the background; once it has,
    // the directory stays shown.
    const auto settlesOn = [&](Dialog &dialog, const QString &path) {
        (void)QTest::qWaitFor([&] { return bool(shows(dialog, path)); }, 5000);
        QTest::qWait(200);
        return shows(dialog, path);
    };
    const auto pick = [](Dialog &dialog, DefaultDirectories::Option option) {
        QRadioButton *button = dialog.option(option);
        // Clicks at x=8, on the option's circle, where an option button takes clicks.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    // On a busy machine the directories are read before the window gets to
    // handle any of them, and arrive and are sorted in one go.
    const auto busy = [] { QThread::msleep(300); };
    Dialog dialog(t.program, nullptr);
    // Other programs' files coming and going in the temporary directory would
    // stir the tree as well: hold it still.
    dialog.fileSystem()->setOption(QFileSystemModel::DontWatchForChanges);
    // Sleeping before show lets the model's background read finish first, the busy case described
    // above.
    busy();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(settlesOn(dialog, databases));
    pick(dialog, DefaultDirectories::Maps);
    busy();
    // After a second busy spell, the Maps option must settle on the maps directory.
    EXPECT_TRUE(settlesOn(dialog, maps));
    pick(dialog, DefaultDirectories::Databases);
    EXPECT_TRUE(settlesOn(dialog, databases));
}

TEST(SettingsWindow, EveryEntryWorksFromTheMenu)
{
    StartedInstall t;
    MainWindow window(t.program);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *scanners = child<QMenu>(&window, "mnu_selectscanner");
    // Three models are listed, none of them disabled.
    EXPECT_EQ(entries(scanners), (QStringList{"AOR8000", "PRO2032", "PRO64"}));

    // The control panel shown for PRO2032 goes with the switch.
    window.findChild<QAction *>("mnu_keypad")->trigger();
    auto *panel = window.findChild<ControlPanelWindow *>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    // Switching to the third model hides the panel shown for the previous one; triggering the
    // keypad entry again shows it titled for the new model.
    child<QAction>(&window, "mnu_scanner2")->trigger();
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO64");
    EXPECT_EQ(window.windowTitle(), "PRO64 Programming Panel");
    EXPECT_FALSE(panel->isVisible());
    window.findChild<QAction *>("mnu_keypad")->trigger();
    EXPECT_EQ(panel->windowTitle(), "PRO64 Control Panel");
    panel->hide();

    child<QAction>(&window, "mnu_800")->trigger();
    // ScreenMode 3 sets the window height to 600.
    EXPECT_EQ(t.program.preferences().ScreenMode, 3);
    EXPECT_EQ(t.program.window.windowHeight, 600);
    child<QAction>(&window, "mnu_saveoptions")->trigger();
    // "Save options" writes the current ScreenMode to the startup settings as "3".
    EXPECT_EQ(t.program.startupSetting("ScreenMode", ""), "3");
    child<QAction>(&window, "mnu_640")->trigger();
    EXPECT_EQ(t.program.preferences().ScreenMode, 1);
    // None of these entries raised a prompt; any that did are printed with the failure.
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();

    // A created model is listed at once and can be selected.
    ASSERT_TRUE(QFile::copy(t.install + "PRO2032.dat", t.install + "template.dat.new"));
    ASSERT_TRUE(QFile::remove(t.install + "template.dat"));
    ASSERT_TRUE(QFile::rename(t.install + "template.dat.new", t.install + "template.dat"));
    // Answers the name prompt of "New scanner" ahead of time.
    t.prompts.answerInput("BC9000");
    child<QAction>(&window, "mnu_newscanner")->trigger();
    EXPECT_EQ(t.program.profile().ActiveScanner, "BC9000");
    EXPECT_EQ(window.windowTitle(), "BC9000 Programming Panel");
    // Deferred deletes are flushed before the menu is read; the new model appears in sorted
    // position.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entries(scanners), (QStringList{"AOR8000", "BC9000", "PRO2032", "PRO64"}));
    // With the new model inserted, mnu_scanner2 now selects the model listed third.
    child<QAction>(&window, "mnu_scanner2")->trigger();
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
}

TEST(SettingsWindow, SwitchLocksTheWindowAgainstOtherCommands)
{
    StartedInstall t;
    MainWindow window(t.program);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool locked = false;
    bool ran = false;
    // One prompt event after the switch begins, the callback records whether the menu bar is
    // disabled and triggers three other entries.
    t.prompts.atEvents(t.prompts.eventCount() + 1, [&] {
        ran = true;
        locked = !window.menuBar()->isEnabled();
        child<QAction>(&window, "mnu_800")->trigger();
        child<QAction>(&window, "mnu_saveoptions")->trigger();
        child<QAction>(&window, "mnu_scanner0")->trigger();
    });
    child<QAction>(&window, "mnu_scanner2")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(locked);
    // None of the three took effect: the switch finished on mnu_scanner2's model, ScreenMode
    // stayed 1 and nothing was saved.
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO64");
    EXPECT_EQ(t.program.preferences().ScreenMode, 1);
    EXPECT_EQ(t.program.startupSetting("ScreenMode", "unset"), "unset");
    // The menu bar is enabled again once the switch ends.
    EXPECT_TRUE(window.menuBar()->isEnabled());
}
