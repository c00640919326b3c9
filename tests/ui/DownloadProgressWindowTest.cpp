/*
 * Sets up a keypad on COM1 with a 200-channel, 10-bank profile and captures the progress widgets
 * from inside the run through the prompts' atEvents hook. After the run returns, the progress
 * window is already hidden.
 */
#include "ShownWindow.h"
#include "WindowFixture.h"

#include "programming/SentRecord.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

// "Changed Channels to Scanner" from the menu on a keypad at COM1: the progress
// window shows the channel being sent, and its Stop ends the run after that
// channel, which alone is recorded as sent.
TEST(DownloadProgressWindow, ShowsTheChannelAndStopEndsTheRunAfterIt)
{
    WindowFixture f;
    Program &p = f.program;
    f.keypadOnCom1();
    p.profile().ActiveScanner = "PRO2032";
    p.profile().NumberOfChannels = 200;
    p.profile().NumberOfBanks = 10;
    p.profile().DelayFactor = 100;
    // The install path lives under the test's temporary directory; SentRecord later reads the sent
    // channels from there.
    p.preferences().InstallPath = f.t.path("install/");
    ShownMainWindow window(p);
    f.t.prompts.clear();

    bool shown = false;
    QString channel, count, timeLeft;
    int bar = -1;
    // "+1" fires at the first pending-event call after the prompts were cleared, which is while
    // channel 1 is being sent.
    f.t.prompts.atEvents(f.t.prompts.eventCount() + 1, [&] {
        auto *progress = window.findChild<QWidget *>("DownloadProgress");
        shown = progress->isVisible();
        channel = progress->findChild<QLabel *>("DownloadChannel")->text();
        count = progress->findChild<QLabel *>("DownloadCount")->text();
        timeLeft = progress->findChild<QLabel *>("DownloadTimeLeft")->text();
        bar = progress->findChild<QProgressBar *>()->value();
        QTest::mouseClick(progress->findChild<QPushButton *>("DownloadStop"), Qt::LeftButton);
    });
    // Answers Yes to the changed-channels confirmation whose text is checked below.
    f.t.prompts.answer(UserPrompts::Answer::Yes);
    window.findChild<QAction *>("mnu_changed")->trigger();

    EXPECT_TRUE(f.t.prompts.messages().front().startsWith("200 of 200 channels have changed"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(channel, "Channel 1");
    EXPECT_EQ(count, "1 of 200");
    EXPECT_TRUE(timeLeft.startsWith("About ")) << timeLeft.toStdString();
    // The bar is still 0 while the first channel is being sent.
    EXPECT_EQ(bar, 0);
    EXPECT_FALSE(window.findChild<QWidget *>("DownloadProgress")->isVisible());
    EXPECT_EQ(f.t.prompts.count(ScriptedPrompts::Kind::Beep), 1);
    // The only recorded key is 0, the position of channel 1.
    EXPECT_EQ(SentRecord(p.preferences().InstallPath, "PRO2032", f.t.prompts).channels().keys(), QList<int>{0});
}
