/*
 * Checks how the main window ends a serial or map walk, both when a second command is issued while
 * one holds the command lock and when the window is closed partway through a clear, a bank
 * download or a new-map fill. Each test hooks the scripted prompts at a chosen pending-events call
 * and acts from inside that hook. It then inspects the decoded keypad traffic, the stored
 * frequencies and the recorded prompts. In each closing case the program must request its end
 * once, unlock commands and keep whatever the walk wrote before the close.
 */
#include "WindowFixture.h"

#include "db/RecordSet.h"
#include "keypad/KeypadDecoder.h"
#include "programming/KeypadDownloadFixture.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

// The main window over the fixture's map (channels 1-200 at 155.<n>) with a
// keypad on COM1.
struct SerialWindow
{
    WindowFixture f;
    Program &p = f.program;
    MainWindow window{p};
    // Counts calls to the run's end-request callback; each closing case expects exactly one.
    int ends = 0;

    SerialWindow()
    {
        f.keypadOnCom1();
        p.stores().channelMapSource.Recordset().setAbsolutePosition(0);
        p.run().onEndRequested = [this] { ++ends; };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Drops the prompts and serial log left by setup, so counts and decoded traffic hold only
        // what the test itself triggers.
        f.t.prompts.clear();
        f.t.log.clear();
    }
    void trigger(const char *name) { window.findChild<QAction *>(name)->trigger(); }
    DecodedTraffic traffic() const { return decodeSerial(serialBytes(f.t.log)); }
    QStringList frequencies()
    {
        return queryColumn(f.map, "SELECT Frequency FROM DefaultTable ORDER BY Channel");
    }
};

} // namespace

TEST(WalkEndWindow, ResetInterfaceHoldsTheCommandLock)
{
    SerialWindow w;
    bool locked = false;
    // On the third pending-events call of the reset, records whether the lock is held and tries to
    // start two more commands; neither may add traffic or prompts.
    w.f.t.prompts.atEvents(w.f.t.prompts.eventCount() + 3, [&] {
        locked = !w.window.menuBar()->isEnabled() && w.p.window.commandsLocked;
        w.trigger("mnu_reset");
        w.trigger("mnu_selchan");
    });
    w.trigger("mnu_reset");

    EXPECT_TRUE(locked);
    const DecodedTraffic traffic = w.traffic();
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join('\n').toStdString();
    // A second reset or a channel download would add presses past these 56 or break the run in
    // which the i-th press has index i.
    ASSERT_EQ(traffic.presses.size(), 56u);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(traffic.presses[size_t(i)].index, i);
    EXPECT_TRUE(w.f.t.prompts.messages().isEmpty());
    EXPECT_FALSE(w.p.window.commandsLocked);
    EXPECT_TRUE(w.window.menuBar()->isEnabled());
}

TEST(WalkEndWindow, ClosingTheWindowStopsAWalkKeepsWhatItWroteAndEndsTheProgram)
{
    const struct
    {
        const char *name;
        const char *command;
        int closeAt; // pending-events call after the walk began
        bool keys;
    } cases[] = {
        {"clear entire map", "mnu_Empty3", 6, false},
        {"bank download", "mnu_selbank", 10, true}, // in the second key
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SerialWindow w;
        w.f.t.prompts.answer(UserPrompts::Answer::Yes); // the confirmation
        // Closes the window from inside the walk at the chosen call, after the queued Yes has
        // answered the confirmation.
        w.f.t.prompts.atEvents(w.f.t.prompts.eventCount() + c.closeAt, [&] { w.window.close(); });
        w.trigger(c.command);

        EXPECT_TRUE(w.p.run().endRequested());
        EXPECT_EQ(w.ends, 1);
        EXPECT_FALSE(w.window.isVisible());
        EXPECT_FALSE(w.p.window.commandsLocked);
        // The confirmation and nothing after it: no end message, no beep, no progress.
        EXPECT_EQ(w.f.t.prompts.messages().size(), 1);
        EXPECT_EQ(w.f.t.prompts.count(Kind::Beep), 0);
        EXPECT_EQ(w.f.t.prompts.count(Kind::Progress), 0);
        EXPECT_TRUE(w.f.t.prompts.allAnswersUsed());

        const QStringList stored = w.frequencies();
        const qsizetype cleared = stored.count("Empty");
        if (c.keys) {
            // The key under way went out whole; no key after it.
            const DecodedTraffic traffic = w.traffic();
            EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join('\n').toStdString();
            EXPECT_EQ(traffic.presses.size(), 2u);
            EXPECT_EQ(cleared, 0);
        } else {
            // A first stretch of channels is cleared and kept; the rest is as it was.
            EXPECT_GT(cleared, 0);
            EXPECT_LT(cleared, 20);
            for (qsizetype i = 0; i < stored.size(); ++i)
                EXPECT_EQ(stored[i],
                          i < cleared ? QStringLiteral("Empty") : QStringLiteral("155.%1").arg(i + 1));
        }
    }
}

TEST(WalkEndWindow, ClosingTheWindowWhileANewMapIsFilledKeepsTheChannelsAddedSoFar)
{
    SerialWindow w;
    // Points the install path at a test folder holding writable copies of the template and default
    // maps; the new map is created there, as the Club.map query below shows.
    w.p.preferences().InstallPath = w.f.t.path("install/");
    QDir().mkpath(w.p.preferences().InstallPath);
    for (const QString name : {"template.map", "default.map"}) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/") + name, w.p.preferences().InstallPath + name));
        QFile(w.p.preferences().InstallPath + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Names the new map Club, so its file is Club.map in the install folder.
    w.f.t.prompts.answerInput("Club");
    w.f.t.prompts.atEvents(w.f.t.prompts.eventCount() + 5, [&] { w.window.close(); });
    w.trigger("mnu_sunew");

    EXPECT_TRUE(w.p.run().endRequested());
    EXPECT_EQ(w.ends, 1);
    EXPECT_FALSE(w.window.isVisible());
    EXPECT_FALSE(w.p.window.commandsLocked);
    EXPECT_TRUE(w.f.t.prompts.allAnswersUsed());
    // No question about further maps; the progress window closes and stays closed.
    EXPECT_TRUE(w.f.t.prompts.messages().isEmpty());
    QStringList progress;
    for (const ScriptedPrompts::Call &call : w.f.t.prompts.calls())
        if (call.kind == Kind::Progress)
            progress << call.filter;
    // Each progress call's filter is kept in order. An empty last entry means the progress window
    // was closed, and a count under 20 shows the fill was cut short.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.back(), QString());
    // The template's record and one channel for each progress line shown.
    const QStringList count =
        queryColumn(w.p.preferences().InstallPath + "Club.map", "SELECT count(*) FROM DefaultTable");
    EXPECT_EQ(count, QStringList{QString::number(progress.size())});
    EXPECT_LT(progress.size(), 20);
}
