/*
 * Tests the start-up sequence on a copy of the delivered install files. It checks which profile,
 * stores, window state and serial line settings start-up leaves behind, and which messages it
 * raises when files or settings are missing or bad. Each test builds a StartUpFixture, or a bare
 * TestProgram, and may first change saved start-up settings or profile files on disk. It then runs
 * StartUp and inspects the program, the scripted prompts and the fake serial port. Prompt answers
 * are queued before the run, in the order the dialogs will ask for them. A failed start returns
 * false and leaves an end request on the program.
 */
#include "app/StartUp.h"
#include "app/ActiveProfile.h"
#include "db/RecordSet.h"
#include "profile/InstallDirectory.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;
using Buttons = UserPrompts::Buttons;
using Icon = UserPrompts::Icon;

// Start-up on the delivered files, with a profile that a test may change.
struct StartUpFixture : InstallFixture
{
    // Start-up reads LastActiveScanner to choose which profile file to load. The name is matched
    // exactly against the file's base name, so its case matters.
    void setModel(const QString &model)
    {
        program.saveStartupSetting(QStringLiteral("LastActiveScanner"), model);
    }
    // Asserts that the marker text is present. A change to the delivered files that drops it then
    // fails loudly, instead of quietly testing an unchanged profile. As in any gtest helper, a
    // failed ASSERT returns only from this function.
    void replaceInProfile(const QString &model, const QByteArray &from, const QByteArray &to)
    {
        // The path is built with a lower-case ".dat", so only profiles stored with that extension
        // can be edited through this helper.
        QFile f(install + model + QStringLiteral(".dat"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        ASSERT_TRUE(text.contains(from)) << from.constData();
        text.replace(from, to);
        // Truncate matters because a shorter replacement would otherwise leave the tail of the old
        // text at the end of the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // A new StartUp is built on the shared program at each call. That lets one test run start-up
    // several times against the same program state and prompt log.
    bool run()
    {
        StartUp s(program);
        return s.run();
    }
};

} // namespace

TEST(StartUp, DeliveredProfileGivesAWorkingWindow)
{
    StartUpFixture t;
    // The joined prompt messages are printed on failure, so an unexpected dialog shows why
    // start-up stopped.
    ASSERT_TRUE(t.run()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_FALSE(t.program.run().endRequested());
    EXPECT_EQ(t.program.preferences().InstallPath, t.install);
    // Start-up also makes the install directory the process's current directory. The trailing '/'
    // is added because InstallPath is kept with one.
    EXPECT_EQ(QDir::currentPath() + '/', t.install);
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
    EXPECT_EQ(t.program.stores().CopiedBank, -1);
    EXPECT_EQ(t.program.window.caption, "PRO2032 Programming Panel");
    EXPECT_EQ(t.program.window.bankTabCaptions.first(), "Bank 1");
    EXPECT_EQ(t.program.window.bankTabCaptions.last(), "Bank 10");
    EXPECT_EQ(t.program.window.selectedBankTab, 0);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_FALSE(t.program.profile().bankPrefixedChannels());
    // The delivered default map is read-only in the grid.
    EXPECT_FALSE(t.program.window.channelGridEditable);
    // The caption names the bank, the channel map's database and the channel range of the first
    // page, which is 1 - 20 for bank 1.
    EXPECT_EQ(t.program.window.channelGridCaption,
              "Bank 1 of " + t.program.stores().channelMapSource.DatabaseName() + " (Channels 1 - 20)");
    // Parallel port: no serial port opened, but the line is set.
    EXPECT_FALSE(t.serial.isOpen());
    EXPECT_EQ(t.serial.settings(), "9600,N,8,1");
    EXPECT_EQ(t.program.preferences().ScreenMode, 1);
}

TEST(StartUp, SettingsGiveTransferOptionsAndScreenMode)
{
    StartUpFixture t;
    t.program.saveStartupSetting("DelayDefault", "1");
    t.program.saveStartupSetting("LockoutDefault", "2");
    t.program.saveStartupSetting("ModeDefault", "1");
    t.program.saveStartupSetting("ScreenMode", "3");
    ASSERT_TRUE(t.run());
    EXPECT_EQ(t.program.preferences().DelayDefault, 1);
    EXPECT_EQ(t.program.preferences().LockoutDefault, 2);
    EXPECT_EQ(t.program.preferences().ModeDefault, 1);
    EXPECT_EQ(t.program.preferences().ScreenMode, 3);
    // Screen mode 3 is expected to set a window height of 600.
    EXPECT_EQ(t.program.window.windowHeight, 600);
}

TEST(StartUp, FirstRunUsesThePerUserDirectoryAndPro2032)
{
    TestProgram t;
    // The current value is saved so it can be put back once the test ends. That keeps the per-user
    // data path of later tests unchanged.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Pointing XDG_DATA_HOME into the test's directory makes the default install path resolve
    // there instead of the real per-user location.
    qputenv("XDG_DATA_HOME", t.path("data").toLocal8Bit());
    EXPECT_EQ(StartUp::defaultInstallPath(), t.path("data") + "/Dialoom/");
    // The default path is seeded as an installer would, because start-up expects the delivered
    // files to be in the install directory.
    InstallDirectory::seed(QStringLiteral(DIALOOM_TEST_DATA), StartUp::defaultInstallPath());
    EXPECT_TRUE(StartUp(t.program).run());
    EXPECT_EQ(t.program.preferences().InstallPath, t.path("data") + "/Dialoom/");
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
    qputenv("XDG_DATA_HOME", saved);
    // Start-up changed the current directory to the install path, so it is moved back out of this
    // test's directory.
    QDir::setCurrent(QDir::tempPath());
}

TEST(StartUp, MissingProfileFallsBackToPro2032)
{
    StartUpFixture t;
    t.setModel("BC9000");
    ASSERT_TRUE(t.run());
    // Checking the size first lets first() below be called safely. Further messages may follow the
    // fallback notice.
    ASSERT_GE(t.prompts.messages().size(), 1);
    EXPECT_EQ(t.prompts.messages().first(),
              "Dialoom determined that the Active Scanner Model should be BC9000, but could not find " +
                  t.install +
                  "BC9000.dat. PRO2032 will be used as the default. You can edit it or place your scanner's "
                  ".dat file in the install directory and restart Dialoom.");
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
    // The fallback model is also saved, so the next start loads it directly without repeating the
    // message.
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", ""), "PRO2032");
}

TEST(StartUp, MissingPro2032EndsTheProgram)
{
    StartUpFixture t;
    QFile::remove(t.install + "PRO2032.dat");
    EXPECT_FALSE(t.run());
    EXPECT_TRUE(t.program.run().endRequested());
    ASSERT_EQ(t.prompts.messages().size(), 1);
    // Only the start of the message is compared here. Its full text is checked in the
    // deleted-profiles test below.
    EXPECT_TRUE(t.prompts.messages().first().startsWith(
        "Dialoom determined that the Active Scanner Model should be PRO2032, but could not find " +
        t.install +
        "PRO2032.dat. If your scanner is not a PRO2032, you must place your scanner's .dat file AND "
        "PRO2032.dat."));
    EXPECT_EQ(t.prompts.messageBoxes().front().title, "Dialoom");
}

// Delivered files the user deleted stay deleted at the next start, so start-up
// takes its ways for a missing profile.
TEST(StartUp, DeletedProfilesStayDeletedAndStartUpFallsBackThenEnds)
{
    StartUpFixture t;
    t.setModel("PRO64");
    ASSERT_TRUE(QFile::remove(t.install + "PRO64.dat"));
    // The seeding that each start performs reports nothing copied, and it does not bring the
    // deleted profile back.
    EXPECT_EQ(t.seedAsAStartDoes(), QStringList());
    EXPECT_FALSE(QFile::exists(t.install + "PRO64.dat"));

    ASSERT_TRUE(t.run());
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"Dialoom determined that the Active Scanner Model should be PRO64, but could not "
                          "find " +
                          t.install +
                          "PRO64.dat. PRO2032 will be used as the default. You can edit it or place your "
                          "scanner's .dat file in the install directory and restart Dialoom."});
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", ""), "PRO2032");

    // PRO2032.dat deleted as well: the next start ends with its message.
    ASSERT_TRUE(QFile::remove(t.install + "PRO2032.dat"));
    EXPECT_EQ(t.seedAsAStartDoes(), QStringList());
    // The prompt log is cleared so that only the second run's messages are compared.
    t.prompts.clear();
    EXPECT_FALSE(t.run());
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"Dialoom determined that the Active Scanner Model should be PRO2032, but could not "
                          "find " +
                          t.install +
                          "PRO2032.dat. If your scanner is not a PRO2032, you must place your scanner's .dat "
                          "file AND PRO2032.dat. Once you have successfuly run the program, you can set your "
                          "scanner as the active scanner and remove PRO2032 from the install directory if "
                          "you do not want it shown on the menu."});
}

TEST(StartUp, DeletedDefaultStoresEndTheProgramWithTheirMessage)
{
    // Each case names a store file to delete and the exact message the program must end with. The
    // spelling of the file name differs between the two messages.
    const std::pair<const char *, const char *> cases[] = {
        {"default.mdb", "The file default.mdb could not be found in your install directory. You should "
                        "reinstall a copy of this database. The program must exit."},
        {"default.map", "The file DEFAULT.MAP could not be found in your install directory. You should "
                        "reinstall a copy of this database. The program must exit."},
    };
    for (const auto &[file, message] : cases) {
        // A new fixture for each case keeps a deleted store from carrying over into the next case.
        StartUpFixture t;
        ASSERT_TRUE(QFile::remove(t.install + file));
        EXPECT_EQ(t.seedAsAStartDoes(), QStringList()) << file;
        EXPECT_FALSE(t.run()) << file;
        EXPECT_TRUE(t.program.run().endRequested()) << file;
        EXPECT_EQ(t.prompts.messages(), QStringList{message}) << file;
    }
}

// Only the extension is compared without case: the model is the file's name.
TEST(StartUp, ProfileWithACapitalExtensionIsUsedAsItIsOnDisk)
{
    StartUpFixture t;
    const QString profile = t.install + "PRO2006.DAT";
    // A copy of a working profile stored with a capital extension stands in for a model's own
    // file.
    ASSERT_TRUE(QFile::copy(t.install + "PRO2032.dat", profile));
    t.setModel("PRO2006");
    ASSERT_TRUE(t.run());
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2006");
    EXPECT_EQ(t.program.window.caption, "PRO2006 Programming Panel");
    StartUp(t.program).BuildScannerMenu();
    EXPECT_TRUE(t.program.window.scannerModels.contains("PRO2006"));

    // A save rewrites that file and makes no second one.
    QFile file(profile);
    // Stray text is appended so the check below can tell whether the save rewrote the whole file
    // or only added to it.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("left over\r\n");
    file.close();
    ASSERT_TRUE(ActiveProfile(t.program).SaveProfile());
    // The save keeps the file's existing ".DAT" name and creates no lower-case twin.
    EXPECT_FALSE(QFile::exists(t.install + "PRO2006.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("left over"));

    // Other capitals in the model's name make another model.
    StartUpFixture other;
    // The copy's base name differs from the saved model name only in case. Start-up does not
    // accept it and falls back to the default model.
    ASSERT_TRUE(QFile::copy(other.install + "PRO2032.dat", other.install + "pro2006.dat"));
    other.setModel("PRO2006");
    ASSERT_TRUE(other.run());
    EXPECT_EQ(other.program.profile().ActiveScanner, "PRO2032");
}

// A database with no stations yet is a valid default: shown empty, and kept.
TEST(StartUp, EmptyDefaultDatabaseIsShownAndKept)
{
    StartUpFixture t;
    // The space in the name checks that a path with spaces survives being written into the profile
    // and read back.
    const QString empty = t.path("new stations.mdb");
    createStationStore(empty, {});
    // Profile lines end in CRLF. Matching the whole line replaces only the database entry, not
    // other text that contains the file name.
    t.replaceInProfile("PRO2032", "\r\ndefault.mdb\r\n", ("\r\n" + empty + "\r\n").toLocal8Bit());
    ASSERT_TRUE(t.run());
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.program.stores().frequencySource.DatabaseName(), empty);
    EXPECT_EQ(t.program.stores().frequencySource.Recordset().RecordCount(), 0);
    EXPECT_EQ(t.program.window.databaseGridCaption, empty);
    // Start-up saves the database it used as DefaultDatabase, even though it holds no records.
    EXPECT_EQ(t.program.startupSetting("DefaultDatabase", ""), empty);
}

TEST(StartUp, UnreadableKeyboardMapOffersTheEditorUntilNo)
{
    StartUpFixture t;
    // Renaming the section header makes the keyboard map unreadable, while the rest of the profile
    // stays intact.
    t.replaceInProfile("PRO2032", "[Keyboard Map Section]", "[Keyboard Map Sektion]");
    t.prompts.answer(Answer::Yes);
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(t.run());
    EXPECT_TRUE(t.program.run().endRequested());
    const auto boxes = t.prompts.messageBoxes();
    // The five boxes are: the error, the question answered Yes, the error again after the reread,
    // the question answered No, and the final notice.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "Could Not Initialize the Keyboard Map. PRO2032.dat may be corrupt.");
    EXPECT_EQ(boxes[1].text,
              "Do you want to run the configuration utility to try to manually fix this error?");
    EXPECT_EQ(boxes[1].title, "Initialization Error");
    EXPECT_EQ(boxes[1].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[1].icon, Icon::Question);
    EXPECT_EQ(boxes[2].text, boxes[0].text); // Yes reads the map again
    EXPECT_EQ(boxes[4].text, "       The program must end.");
}

TEST(StartUp, EditorThatMendsTheMapLetsStartUpGoOn)
{
    StartUpFixture t;
    t.replaceInProfile("PRO2032", "[Keyboard Map Section]", "[Keyboard Map Sektion]");
    t.prompts.answer(Answer::Yes);
    StartUp s(t.program);
    int opened = 0;
    // The editor hook is replaced by one that restores the header. The reread after Yes then
    // succeeds, and the editor opens exactly once.
    s.openKeySetupEditor = [&] {
        ++opened;
        t.replaceInProfile("PRO2032", "[Keyboard Map Sektion]", "[Keyboard Map Section]");
    };
    EXPECT_TRUE(s.run());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(t.program.run().endRequested());
}

TEST(StartUp, SerialPortThatCannotOpenDoesNotStopTheProgram)
{
    StartUpFixture t;
    // Switching to a model whose profile uses a serial port makes start-up try to open one, so
    // failOpen has an effect.
    t.setModel("PRO64");
    t.serial.failOpen = true;
    // Yes asks for more about the error, which shows up as exactly one Explain prompt below.
    t.prompts.answer(Answer::Yes);
    ASSERT_TRUE(t.run());
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "An error occurred while trying to open COM 1. Do you want to know more about this error?");
    EXPECT_EQ(boxes[0].title, "Initialization Error");
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    // The Explain prompt is counted apart from the message boxes, which hold only the error
    // question.
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Explain), 1);
    // The line is still set from the PRO64's own settings.
    EXPECT_EQ(t.serial.settings(), "2400,N,8,2");
    EXPECT_EQ(t.program.preferences().SerialDelay, 5);
}

TEST(StartUp, Pro64LineComesFromItsSettings)
{
    StartUpFixture t;
    t.setModel("PRO64");
    // The probaud settings replace the baud rate, stop bits and delay. Parity and data bits stay
    // at N and 8.
    t.program.settings().SaveSetting("probaud", "Startup", "Baud", "4800");
    t.program.settings().SaveSetting("probaud", "Startup", "StopBits", "1");
    t.program.settings().SaveSetting("probaud", "Startup", "Delay", "12");
    ASSERT_TRUE(t.run());
    EXPECT_EQ(t.serial.commPort(), 1);
    EXPECT_TRUE(t.serial.isOpen());
    EXPECT_EQ(t.serial.settings(), "4800,N,8,1");
    EXPECT_EQ(t.program.preferences().SerialDelay, 12);
}

TEST(StartUp, BankTabsOfBankPrefixedModelsCountFromZero)
{
    const std::pair<const char *, const char *> cases[] = {
        {"AOR8000", "Bank 0"}, {"myaor", "Bank 0"}, {"Aor8000", "Bank 1"}, {"PRO2032", "Bank 1"}};
    // All cases but the two delivered profiles are copies of the same file. Any difference in the
    // first tab caption therefore comes from the model name alone.
    for (const auto &[model, first] : cases) {
        StartUpFixture t;
        if (QString(model) != "AOR8000" && QString(model) != "PRO2032")
            QFile::copy(t.install + "AOR8000.dat", t.install + model + ".dat");
        t.setModel(model);
        ASSERT_TRUE(t.run()) << model;
        EXPECT_EQ(t.program.window.bankTabCaptions.first(), first) << model;
        // A first tab of "Bank 0" goes together with bank-prefixed channel numbers.
        EXPECT_EQ(t.program.profile().bankPrefixedChannels(), QString(first) == "Bank 0") << model;
    }
}

TEST(StartUp, OnlyMapsOutsideTheReservedNamesAreEditable)
{
    // Each case pairs a map file name with whether the channel grid must be editable when that map
    // is the default.
    const std::pair<const char *, bool> cases[] = {
        {"stations.map", true},
        {"Default.map", false},
        {"default.map", false},
        {"mydefaults.map", true},
        {"Default Maps/stations.map", true}, // only the install directory's default.map is reserved
    };
    for (const auto &[name, editable] : cases) {
        StartUpFixture t;
        const QString map = t.install + name;
        // The parent directory is created for the case that places the map in a subdirectory.
        QDir().mkpath(QFileInfo(map).path());
        // Copying happens only when the name does not already exist, such as the delivered
        // default.map.
        if (!QFile::exists(map))
            QFile::copy(t.install + "default.map", map);
        t.program.saveStartupSetting("DefaultChannelMap", map);
        // Every "default.map" in the profile is replaced, so start-up opens the case's map.
        t.replaceInProfile("PRO2032", "default.map", map.toLocal8Bit());
        ASSERT_TRUE(t.run()) << name;
        EXPECT_EQ(t.program.stores().channelMapSource.DatabaseName(), map);
        EXPECT_EQ(t.program.window.channelGridEditable, editable) << name;
    }
}

TEST(StartUp, BadSettingAfterTheDatabasesEndsTheProgram)
{
    StartUpFixture t;
    // A non-numeric screen mode only fails after the databases are open, so start-up ends with its
    // generic initialization message.
    t.program.saveStartupSetting("ScreenMode", "wide");
    EXPECT_FALSE(t.run());
    EXPECT_TRUE(t.program.run().endRequested());
    // last() is compared because earlier messages may come before the final one.
    EXPECT_EQ(t.prompts.messages().last(),
              "Error During Initialization. Check to make sure that Default.mdb is in the " + t.install +
                  " directory. Also check to make sure that Default.map is in that directory.");
}

TEST(StartUp, InstallDirectoryThatIsGoneEndsTheProgram)
{
    StartUpFixture t;
    // A saved install path that does not exist ends start-up with the registry-path message alone.
    t.program.saveStartupSetting("InstallPath", t.path("nowhere/"));
    EXPECT_FALSE(t.run());
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(
        t.prompts.messages(),
        QStringList{"An error occurred while trying to get the default path from the registry. The program "
                    "must exit."});
}

TEST(StartUp, ScannerMenuListsModelsWithoutTheTemplate)
{
    StartUpFixture t;
    // The template profile is left out of the menu whatever the case of its name.
    QFile::rename(t.install + "template.dat", t.install + "TEMPLATE.DAT");
    // A name with an inner dot is listed as the part before its first dot, and with a capital
    // extension.
    QFile::copy(t.install + "PRO64.dat", t.install + "Uniden.v2.DAT");
    ASSERT_TRUE(t.run());
    StartUp(t.program).BuildScannerMenu();
    // The expected menu is in sorted order.
    EXPECT_EQ(t.program.window.scannerModels, (QStringList{"AOR8000", "PRO2032", "PRO64", "Uniden"}));
}

TEST(StartUp, ScannerMenuWithoutProfilesKeepsItsPlaceholder)
{
    TestProgram t;
    QDir().mkpath(t.path("empty"));
    // The empty directory is set directly, without running start-up, so only menu building is
    // tested.
    t.program.preferences().InstallPath = t.path("empty/");
    StartUp(t.program).BuildScannerMenu();
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"You must have at least one \".dat\" file in the install directory."});
    // With no profiles found, the menu keeps its single placeholder entry.
    EXPECT_EQ(t.program.window.scannerModels, QStringList{"Default"});
}
