/*
 * Tests the default-directories dialog and the default options against a program that has already
 * started. Started runs StartUp on a fresh install, then makes two empty directories to choose
 * from and clears the prompts, so each test sees only its own. Tests drive DefaultDirectories,
 * SetScreenSize, DragDropOptions or SaveAsDefaultOptions. They then check the profile fields, the
 * bytes of PRO2032.dat, the stored start-up settings and the prompts shown.
 */
#include "app/ActiveProfile.h"
#include "app/DefaultOptions.h"
#include "app/StartUp.h"
#include "profile/DefaultDirectories.h"
#include "profile/DragDropOptions.h"
#include "profile/UnwritableSettings.h"
#include "store/GetFileName.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;
using Option = DefaultDirectories::Option;

struct Started : InstallFixture
{
    QString databases = path("stations");
    QString maps = path("maps");

    Started()
    {
        EXPECT_TRUE(StartUp(program).run()) << prompts.messages().join('\n').toStdString();
        QDir().mkpath(databases);
        QDir().mkpath(maps);
        prompts.clear();
    }
    // Returns the bytes of PRO2032.dat in the install directory, which the tests compare before
    // and after an action; a failed open is reported and gives an empty array.
    QByteArray profile() const
    {
        QFile f(install + "PRO2032.dat");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

// The lambda captures the Program by reference, so the Program must outlive the dialog; when
// called, it rereads and saves the active profile through ActiveProfile.
DefaultDirectories directories(Program &p)
{
    return DefaultDirectories(p.profile(), p.preferences(), p.prompts(),
                              [&p] { ActiveProfile(p).RereadAndSave(); });
}

} // namespace

TEST(DefaultDirectories, ChoicesFollowTheSelectedOptionAndCancelRestoresThem)
{
    // Chosen directories go straight into the profile fields, but the file is not written. Cancel
    // puts DatabasePath, MapPath and InstallPath back to their values from before the dialog was
    // built.
    Started t;
    const QString database = t.program.profile().DatabasePath;
    const QString map = t.program.profile().MapPath;
    const QString install = t.program.preferences().InstallPath;
    DefaultDirectories d = directories(t.program);
    EXPECT_EQ(d.selected(), Option::Databases);
    EXPECT_EQ(d.listedDirectory(), database);
    EXPECT_EQ(d.optionCaption(Option::Databases), "Look in " + database + " for Frequency Databases.");

    // Given with a trailing "/", stored without it: t.databases + "/" becomes t.databases.
    ASSERT_TRUE(d.chooseDirectory(t.databases + "/"));
    EXPECT_EQ(t.program.profile().DatabasePath, t.databases); // no trailing separator
    EXPECT_EQ(t.program.profile().MapPath, map);
    EXPECT_EQ(d.optionCaption(Option::Databases), "Look in " + t.databases + " for Frequency Databases.");
    d.select(Option::Maps);
    EXPECT_EQ(d.listedDirectory(), map);
    ASSERT_TRUE(d.chooseDirectory(t.maps));
    EXPECT_EQ(t.program.profile().MapPath, t.maps);
    EXPECT_EQ(d.optionCaption(Option::Maps), "Look in " + t.maps + " for Channel Maps.");
    EXPECT_EQ(t.program.profile().DatabasePath, t.databases);

    // Taken after both choices, so an equal file after Cancel shows that neither the choices nor
    // Cancel wrote anything.
    const QByteArray before = t.profile();
    d.Cancel();
    EXPECT_EQ(t.program.profile().DatabasePath, database);
    EXPECT_EQ(t.program.profile().MapPath, map);
    EXPECT_EQ(t.program.preferences().InstallPath, install);
    EXPECT_EQ(t.profile(), before);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(DefaultDirectories, DoneWritesTheProfileEvenUnchanged)
{
    Started t;
    {
        DefaultDirectories d = directories(t.program);
        ASSERT_TRUE(d.chooseDirectory(t.databases));
        d.select(Option::Maps);
        ASSERT_TRUE(d.chooseDirectory(t.maps));
        // Done is called inside the inner scope, so the dialog is gone before the file and a fresh
        // start-up are checked.
        EXPECT_TRUE(d.Done());
    }
    EXPECT_TRUE(t.profile().contains(
        (";DatabasePath\r\n" + t.databases + "\r\n;MapPath\r\n" + t.maps + "\r\n").toLocal8Bit()));
    // A new start reads them back, and the file choosers start there.
    ASSERT_TRUE(StartUp(t.program).run());
    EXPECT_EQ(t.program.profile().DatabasePath, t.databases);
    EXPECT_EQ(t.program.profile().MapPath, t.maps);
    // The chooser for "mdb" opens in DatabasePath, and those for "map" and "bnk" open in MapPath.
    // An empty answer cancels each chooser, so only the directory it opened in is checked.
    for (const auto &[kind, directory] : {std::pair{"mdb", t.databases}, {"map", t.maps}, {"bnk", t.maps}}) {
        t.prompts.answerFile(QString());
        GetFileName(t.program.profile(), t.program.preferences(), t.program.options(), t.program.prompts(),
                    kind);
        EXPECT_EQ(t.prompts.calls().back().directory, directory) << kind;
    }
    t.prompts.clear();

    // Unchanged: written all the same (the file is rewritten whole).
    QFile f(t.install + "PRO2032.dat");
    // A line appended by hand shows whether Done rewrites the whole file: a write that kept the
    // rest would leave "left over" behind.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("left over\r\n");
    f.close();
    EXPECT_TRUE(directories(t.program).Done());
    EXPECT_FALSE(t.profile().contains("left over"));
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
}

TEST(DefaultDirectories, DirectoriesThatCannotBeUsedAreRefused)
{
    Started t;
    DefaultDirectories d = directories(t.program);
    const QString database = t.program.profile().DatabasePath;
    // Chosen, then gone.
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(d.chooseDirectory(t.path("nowhere")));
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    EXPECT_EQ(
        t.prompts.messageBoxes()[0].text,
        "An error occurred while performing this operation. Do you want to know more about this error?");
    EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Directory Error");
    EXPECT_EQ(t.prompts.messageBoxes()[0].icon, UserPrompts::Icon::Question);
    EXPECT_EQ(t.program.profile().DatabasePath, database);

    // Gone between the choice and Done: nothing written, the dialog stays.
    t.prompts.clear();
    const QByteArray before = t.profile();
    // Done checks the chosen directory again before writing: after removal it refuses, names the
    // directory and leaves the file as it was.
    ASSERT_TRUE(d.chooseDirectory(t.databases));
    ASSERT_TRUE(QDir(t.databases).removeRecursively());
    EXPECT_FALSE(d.Done());
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"The directory " + t.databases + " cannot be found. Choose another directory."});
    EXPECT_EQ(t.profile(), before);
    // Cancel still works after a refused Done and restores the path from before the dialog.
    d.Cancel();
    EXPECT_EQ(t.program.profile().DatabasePath, database);
}

TEST(DefaultOptions, ScreenSizeSetsTheModeAndLaysTheWindowOut)
{
    Started t;
    const int requests = t.program.window.sizeRequests;
    // Mode 3 gives a 640 by 600 window with grid font 8; mode 1 gives height 480 with font 7. Each
    // call makes one size request.
    SetScreenSize(t.program, 3);
    EXPECT_EQ(t.program.preferences().ScreenMode, 3);
    EXPECT_EQ(t.program.window.windowWidth, 640);
    EXPECT_EQ(t.program.window.windowHeight, 600);
    EXPECT_EQ(t.program.window.gridFontSize, 8);
    EXPECT_EQ(t.program.window.sizeRequests, requests + 1);
    SetScreenSize(t.program, 1);
    EXPECT_EQ(t.program.preferences().ScreenMode, 1);
    EXPECT_EQ(t.program.window.windowHeight, 480);
    EXPECT_EQ(t.program.window.gridFontSize, 7);
    // Not a setting until saved.
    EXPECT_EQ(t.program.startupSetting("ScreenMode", "unset"), "unset");
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(DefaultOptions, SaveWritesTheFourValuesAsDecimalText)
{
    Started t;
    // The options object writes each selection straight into the preferences, so the values show
    // there before any save.
    DragDropOptions options(t.program.preferences());
    options.select(DragDropOptions::Delay, 2);
    options.select(DragDropOptions::Lockout, 1);
    options.select(DragDropOptions::Mode, 2);
    options.select(DragDropOptions::Mode, 3); // no such option
    EXPECT_EQ(t.program.preferences().DelayDefault, 2);
    EXPECT_EQ(t.program.preferences().LockoutDefault, 1);
    EXPECT_EQ(t.program.preferences().ModeDefault, 2);
    SetScreenSize(t.program, 3);
    // Each value is stored as decimal text, for example DelayDefault 2 as "2".
    EXPECT_TRUE(SaveAsDefaultOptions(t.program));
    EXPECT_TRUE(t.prompts.messages().isEmpty());
    EXPECT_EQ(t.program.startupSetting("DelayDefault", ""), "2");
    EXPECT_EQ(t.program.startupSetting("LockoutDefault", ""), "1");
    EXPECT_EQ(t.program.startupSetting("ModeDefault", ""), "2");
    EXPECT_EQ(t.program.startupSetting("ScreenMode", ""), "3");
    // The next start takes them.
    t.program.preferences().DelayDefault = t.program.preferences().LockoutDefault =
        t.program.preferences().ModeDefault = 0;
    // The preferences were zeroed above, so the 2s read here can only come from the saved
    // settings.
    ASSERT_TRUE(StartUp(t.program).run());
    EXPECT_EQ(t.program.preferences().DelayDefault, 2);
    EXPECT_EQ(t.program.preferences().ModeDefault, 2);
    EXPECT_EQ(t.program.preferences().ScreenMode, 3);
}

TEST(DefaultOptions, UnwritableSettingsAreReportedNotIgnored)
{
    Started t;
    t.program.preferences().DelayDefault = 1;
    t.prompts.answer(Answer::No);
    {
        // For this scope a directory stands where Dialoom.ini was, so the save fails and the No
        // answer declines the error details.
        UnwritableSettings unwritable(t.path("config/Dialoom.ini"));
        EXPECT_FALSE(SaveAsDefaultOptions(t.program));
    }
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    EXPECT_EQ(
        t.prompts.messageBoxes()[0].text,
        "An error occurred while saving the default options. Do you want to know more about this error?");
    // "unset" means nothing reached the settings, while the value in the preferences stays for the
    // rest of the run.
    EXPECT_EQ(t.program.startupSetting("DelayDefault", "unset"), "unset");
    EXPECT_EQ(t.program.preferences().DelayDefault, 1); // kept for the run
}
