/*
 * Drives the main window's Undo and Redo actions through two clearing commands on the fixture's
 * map, checking their enabled state and labels, and comparing the whole channel table after each
 * step. A scripted-prompts hook fires while the second command is still walking the map. From
 * inside that hook the test presses Ctrl+Z and triggers Undo, then confirms afterwards that both
 * were ignored.
 */
#include "WindowFixture.h"

#include "ui/MainWindow.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each row becomes "channel|frequency|lockout" in channel order, so one list comparison covers all
// three columns of the whole map.
QStringList channels(const QString &map)
{
    return queryColumn(map, "SELECT Channel || '|' || Frequency || '|' || Lockout FROM DefaultTable "
                            "ORDER BY Channel");
}

} // namespace

// While a walk holds the command lock, neither the menu entry nor its
// shortcut undoes anything; once the walk ends it is the step to undo.
TEST(UndoWindow, UndoWaitsForTheWalkAndThenTakesIt)
{
    WindowFixture f;
    Program &p = f.program;
    // Gives every channel a distinct frequency and clears every lockout, so the clears below
    // change rows that can be told apart.
    execOnStore(f.map, QStringLiteral("UPDATE DefaultTable SET Frequency = '155.' || Channel, Lockout = 0"));
    p.stores().channelMapSource.Refresh();
    MainWindow window{p};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *undo = window.findChild<QAction *>(QStringLiteral("mnu_undo"));
    auto *redo = window.findChild<QAction *>(QStringLiteral("mnu_redo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");

    const QStringList original = channels(f.map);
    f.t.prompts.answer(UserPrompts::Answer::Yes);
    window.findChild<QAction *>(QStringLiteral("mnu_skip1"))->trigger();
    const QStringList bankCleared = channels(f.map);
    ASSERT_NE(bankCleared, original);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Clear Current Bank");

    bool enabledDuringWalk = true;
    f.t.prompts.answer(UserPrompts::Answer::Yes);
    // Runs on the fourth pending-events call from here, which falls inside the clear-map walk. The
    // shortcut and the trigger must then do nothing, as the two-step history and the 200 cleared
    // rows show afterwards.
    f.t.prompts.atEvents(f.t.prompts.eventCount() + 4, [&] {
        enabledDuringWalk = undo->isEnabled() || redo->isEnabled();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        undo->trigger();
    });
    window.findChild<QAction *>(QStringLiteral("mnu_Empty3"))->trigger();
    EXPECT_FALSE(enabledDuringWalk);
    EXPECT_FALSE(p.window.commandsLocked);
    const QStringList mapCleared = channels(f.map);
    // The pipes around Empty match only the frequency column, so 200 hits means every channel of
    // the map was cleared and the mid-walk undo reverted none of them.
    EXPECT_EQ(mapCleared.filter(QStringLiteral("|Empty|")).size(), 200);

    // Both steps are there, newest first, and each undo takes one.
    EXPECT_EQ(p.history.steps(), 2);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Clear Entire Map");
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    EXPECT_EQ(channels(f.map), bankCleared);
    EXPECT_EQ(undo->text(), "Undo Clear Current Bank");
    EXPECT_EQ(redo->text(), "Redo Clear Entire Map");
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(channels(f.map), original);
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(channels(f.map), bankCleared);
}
