/*
 * Exercises ScannerConfiguration's switching and creating of scanner profiles on a seeded install
 * directory. Switches are compared with a fresh start-up of the same model. Damaged profiles are
 * checked against the editor callback and the end request, and creation against the template copy,
 * the name rules and each copy failure. Prompts are scripted, so every test queues its answers
 * before the command and then reads back the messages shown. One fixture gives the serial line a
 * real pseudo-terminal, so line settings can be read back from the device.
 */
#include "app/ScannerConfiguration.h"

#include "app/ActiveProfile.h"
#include "app/StartUp.h"
#include "base/RunError.h"
#include "keypad/PtyProgram.h"
#include "profile/InstallDirectory.h"
#include "profile/KeyboardAudit.h"
#include "profile/ProfileFixture.h"
#include "profile/UnwritableSettings.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Answer = UserPrompts::Answer;

// Start-up on the delivered files with the PRO64's COM1 a real pseudo-terminal.
struct PtyInstall : PtyProgram
{
    // Ends in a slash, because tests join it directly with file names, as in install +
    // "PRO64.dat".
    QString install = dir.filePath(QStringLiteral("install/"));

    PtyInstall()
    {
        // Copies the delivered data files into the test directory and points InstallPath at them,
        // so start-up reads the copies.
        InstallDirectory::seed(QStringLiteral(DIALOOM_TEST_DATA), install);
        program.saveStartupSetting(QStringLiteral("InstallPath"), install);
    }
    ~PtyInstall() { QDir::setCurrent(QDir::tempPath()); }

    bool start(const QString &model)
    {
        // Start-up opens the model named in LastActiveScanner, so saving it first picks the
        // profile to start with.
        program.saveStartupSetting(QStringLiteral("LastActiveScanner"), model);
        return StartUp(program).run();
    }
    speed_t lineSpeed() const
    {
        // Reads the slave side's terminal settings; the output speed is what the switch set on the
        // device, for example B2400 for the PRO64.
        termios t{};
        EXPECT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
        return cfgetospeed(&t);
    }
};

// What a profile leaves in the program: compared between a switch and a fresh start.
struct ProfileState
{
    QString caption;
    QStringList keys, channel, scan, priority, panel;
    QString modeKey, delayKey;
    int port, banks, channels, panelRows;
    QStringList modeRows;

    // Copies every field that a switch or a start-up sets, so operator== can compare a switched
    // program with a fresh one.
    explicit ProfileState(const Program &p)
        : caption(p.window.caption), keys(p.profile().KeyName.begin(), p.profile().KeyName.end()),
          channel(p.profile().ChannelSequence.begin(), p.profile().ChannelSequence.end()),
          scan(p.profile().ScanSequence.begin(), p.profile().ScanSequence.end()),
          priority(p.profile().PrioritySequence.begin(), p.profile().PrioritySequence.end()),
          panel(p.controlPanel.captions), modeKey(p.profile().ModeKey), delayKey(p.profile().DelayKey),
          port(p.profile().DataPort), banks(p.profile().NumberOfBanks),
          channels(p.profile().NumberOfChannels), panelRows(p.profile().PanelRows)
    {
        // The mode default rows and the profile's mode ranges both go into one list as
        // "lower|upper|mode" strings, so a difference in either shows up as a list difference.
        for (const auto &row : p.modeDefaults.rows)
            modeRows << row.lower + '|' + row.upper + '|' + row.mode;
        for (const ModeRange &r : p.profile().ModeRanges)
            modeRows << r.lower.toString() + '|' + r.upper.toString() + '|' + QString::number(r.mode);
    }
    // Defaulted: compares every member in declaration order.
    bool operator==(const ProfileState &) const = default;
};

// Starts a separate install with the model already chosen, giving the state a switch must
// reproduce.
ProfileState freshStart(const QString &model)
{
    InstallFixture f;
    f.program.saveStartupSetting(QStringLiteral("LastActiveScanner"), model);
    EXPECT_TRUE(StartUp(f.program).run());
    return ProfileState(f.program);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened is reported as a failure, and its contents read as empty.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

TEST(ScannerConfiguration, SwitchToPro64AndBackFollowsEachProfile)
{
    PtyInstall t;
    ASSERT_TRUE(t.pty.isValid());
    // Begins on PRO2032, which uses the parallel port.
    ASSERT_TRUE(t.start("PRO2032"));
    // Left from working with PRO2032: the audit's copy of its keys, a panel in layout mode.
    ASSERT_TRUE(AuditKeyboardMap(t.program.keySetup, t.program.profile(), ActiveProfile(t.program).path(),
                                 t.program.prompts()));
    ASSERT_TRUE(t.program.keySetup.loaded);
    // Leaves state that a switch must reset: a loaded audit copy, the panel in layout mode, bank
    // tab 4 and page 2.
    t.program.controlPanel.Edit(t.program);
    t.program.window.selectedBankTab = 4;
    WindowModelAccess::setCurrentPage(t.program.window, 2);
    int hidden = 0;
    // Counts unloaded signals, since the switch must unload the control panel exactly once.
    QObject::connect(&t.program.controlPanel, &ControlPanelModel::unloaded, [&] { ++hidden; });

    ScannerConfiguration configuration(t.program);
    // The switch must succeed; on failure, the messages shown are printed with the assertion.
    ASSERT_TRUE(configuration.SwitchConfiguration("PRO64")) << t.prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO64");
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", ""), "PRO64");
    // The switched program must match a fresh start on PRO64, field by field.
    EXPECT_TRUE(ProfileState(t.program) == freshStart("PRO64"));
    EXPECT_EQ(t.program.window.caption, "PRO64 Programming Panel");
    EXPECT_EQ(t.program.window.selectedBankTab, 0);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_FALSE(t.program.controlPanel.layoutMode);
    EXPECT_FALSE(t.program.keySetup.loaded);
    // The PRO64's line on the real device.
    EXPECT_TRUE(t.serial.isOpen());
    // The PRO64 line is 2400 baud, no parity, 8 data bits and 2 stop bits, and the pty confirms
    // that this speed reached the device.
    EXPECT_EQ(t.serial.settings(), "2400,N,8,2");
    EXPECT_EQ(t.lineSpeed(), speed_t(B2400));
    // A save now writes the PRO64's keys, none of the PRO2032's.
    ASSERT_TRUE(ActiveProfile(t.program).SaveProfile());
    const QByteArray written = contents(t.install + "PRO64.dat");
    // The saved profile must carry the PRO64's key names: DLY appears, and DELAY from the PRO2032
    // does not.
    EXPECT_TRUE(written.contains("\r\nDLY\r\n"));
    EXPECT_FALSE(written.contains("DELAY"));

    // Selecting the active model again reopens the open port without complaint.
    t.prompts.clear();
    ASSERT_TRUE(configuration.SwitchConfiguration("PRO64"));
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(t.serial.isOpen());

    // Switching back must leave PRO2032 as a fresh start would, with the serial port closed and
    // its settings reset.
    ASSERT_TRUE(configuration.SwitchConfiguration("PRO2032"));
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(ProfileState(t.program) == freshStart("PRO2032"));
    EXPECT_FALSE(t.serial.isOpen()); // the PRO2032 uses the parallel port
    EXPECT_EQ(t.serial.settings(), "9600,N,8,1");
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", ""), "PRO2032");
    // The switch held the window's commands and showed the busy pointer.
    EXPECT_FALSE(t.program.window.commandsLocked);
    // Three switches ran, and the check asks for at least two busy-pointer calls.
    EXPECT_GE(t.prompts.count(ScriptedPrompts::Kind::Busy), 2);
}

TEST(ScannerConfiguration, SwitchToABankPrefixedModelRenumbersTheTabs)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    // AOR8000 numbers its channels with a bank prefix, so its tab captions start at Bank 0.
    ASSERT_TRUE(ScannerConfiguration(t.program).SwitchConfiguration("AOR8000"));
    EXPECT_TRUE(t.program.profile().bankPrefixedChannels());
    EXPECT_EQ(t.program.window.bankTabCaptions.first(), "Bank 0");
    EXPECT_EQ(t.program.window.caption, "AOR8000 Programming Panel");
}

TEST(ScannerConfiguration, DamagedProfileOffersTheEditorAndNoEndsTheProgram)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    QFile::copy(t.install + "PRO2032.dat", t.install + "BROKEN.dat");
    QByteArray text = contents(t.install + "BROKEN.dat");
    // Renaming the section header makes the keyboard map unreadable, while the rest of the file
    // stays intact.
    text.replace("[Keyboard Map Section]", "[Keyboard Map Sektion]");
    QFile f(t.install + "BROKEN.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    const QByteArray pro2032 = contents(t.install + "PRO2032.dat");

    ScannerConfiguration configuration(t.program);
    int opened = 0;
    configuration.openKeySetupEditor = [&] { ++opened; };
    t.prompts.clear();
    // The first answer, Yes, opens the editor and is counted in opened; the second, No, declines
    // to go on, so the switch fails and the program is asked to end.
    t.prompts.answer(Answer::Yes);
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(configuration.SwitchConfiguration("BROKEN"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(t.prompts.messages().last(), "       The program must end.");
    // Nothing of the other profiles was touched.
    EXPECT_EQ(contents(t.install + "PRO2032.dat"), pro2032);
    EXPECT_EQ(contents(t.install + "BROKEN.dat"), text);
}

// A switch to a model whose channel sequence has an empty step: the repair
// in the editor changes that sequence and nothing else of the new profile;
// the paths, keypad, mode rows and databases of the model left behind are
// not written into it.
TEST(ScannerConfiguration, RepairAfterASwitchKeepsTheNewProfilesOtherSections)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    const QString profile = t.install + "PRO64.dat";
    // The PRO64 channel section as delivered; its second step is the "Enter Channel" line.
    const QByteArray channel = ";Channel\r\nMAN\r\nEnter Channel\r\nPGM\r\nEnter Frequency\r\nE\r\n"
                               "Pause100mS\r\nMODE\r\nL/O\r\nDLY\r\n;\r\n";
    QByteArray good = contents(profile);
    // Points the profile's DatabasePath at its own directory, so the test can tell whether the
    // previous model's paths leak into the rewritten file.
    good.replace(";DatabasePath\r\n" + t.install.toLocal8Bit(),
                 ";DatabasePath\r\n" + t.path("pro64").toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(t.path("pro64")));
    ASSERT_TRUE(good.contains(channel));
    QByteArray damaged = good;
    // Blanking "Enter Channel" leaves step 2 empty, which the switch reports and offers to repair.
    damaged.replace(channel, QByteArray(channel).replace("Enter Channel", ""));
    ProfileFixture::write(profile, damaged);
    ScannerConfiguration configuration(t.program);
    // The editor callback records a new channel sequence into the profile, as a repair in the
    // editor would.
    configuration.openKeySetupEditor = [&] { recordChannelSequence(t); };
    t.prompts.clear();
    t.prompts.answer(Answer::Yes); // run the configuration utility
    EXPECT_TRUE(configuration.SwitchConfiguration("PRO64"));
    EXPECT_EQ(t.prompts.messages().first(),
              "Step 2 of the channel sequence in PRO64.dat is empty. Please reprogram the Channel Sequence.");
    // Only the channel section may differ from the good file; everything else, including the
    // DatabasePath set above, must come through unchanged.
    QByteArray expected = good;
    expected.replace(channel, recordedChannelSection);
    EXPECT_EQ(contents(profile), expected);
    EXPECT_EQ(t.program.profile().DatabasePath, t.path("pro64"));
}

TEST(ScannerConfiguration, UnwritableSettingsLeaveTheActiveModelAsItWas)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    t.prompts.clear();
    // The single error question is answered No, so no explanation follows.
    t.prompts.answer(Answer::No);
    {
        // While this object lives the settings file cannot be written, so saving LastActiveScanner
        // fails inside the switch.
        UnwritableSettings unwritable(t.path("config/Dialoom.ini"));
        EXPECT_FALSE(ScannerConfiguration(t.program).SwitchConfiguration("PRO64"));
    }
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "An error occurred while trying to select a new scanner configuration. Do you "
                             "want to know more about this error?");
    EXPECT_EQ(boxes[0].title, "Configuration Error");
    EXPECT_EQ(boxes[0].icon, UserPrompts::Icon::Question);
    // Everything checked from here still describes PRO2032: the profile, the caption, the saved
    // setting and the control panel.
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
    EXPECT_EQ(t.program.window.caption, "PRO2032 Programming Panel");
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", "PRO2032"), "PRO2032");
    EXPECT_FALSE(t.program.controlPanel.captions.isEmpty());
    EXPECT_NE(t.program.profile().KeyName[0], "/");
}

TEST(ScannerConfiguration, CreateCopiesTheTemplateSwitchesAndListsTheModel)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    // Builds the model list first, so the later check shows the new model added to it.
    StartUp(t.program).BuildScannerMenu();
    t.prompts.clear();
    // The queued input is the name the creation prompt receives.
    t.prompts.answerInput("BC9000");
    ScannerConfiguration configuration(t.program);
    int opened = 0;
    configuration.openKeySetupEditor = [&] { ++opened; };
    EXPECT_TRUE(configuration.CreateConfiguration());
    const auto &calls = t.prompts.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, ScriptedPrompts::Kind::Input);
    EXPECT_EQ(calls[0].message.text,
              "Enter a name for the new Scanner Configuration. Name must be 8 characters "
              "or less with no spaces (e.g. PRO2032).");
    EXPECT_EQ(calls[0].message.title, "Create New Scanner Configuration");
    EXPECT_EQ(calls[0].filter, "");
    // The new profile must be a byte-for-byte copy of template.dat.
    EXPECT_EQ(contents(t.install + "BC9000.dat"), contents(t.install + "template.dat"));
    EXPECT_EQ(t.program.startupSetting("LastActiveScanner", ""), "BC9000");
    EXPECT_EQ(t.program.profile().ActiveScanner, "BC9000");
    EXPECT_EQ(t.program.window.caption, "BC9000 Programming Panel");
    EXPECT_FALSE(t.program.run().endRequested());
    // Creating from the template opens no editor and asks nothing.
    EXPECT_EQ(opened, 0);
    // The template has no banks yet: nothing to page through, and nothing asked.
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_FALSE(t.program.window.hasBanks());
    EXPECT_EQ(t.program.window.channelGridCaption, "");
    // The list is in alphabetical order and now includes BC9000.
    EXPECT_EQ(t.program.window.scannerModels, (QStringList{"AOR8000", "BC9000", "PRO2032", "PRO64"}));
}

TEST(ScannerConfiguration, NamesTheFileSystemOrTheListCannotHoldAreRefused)
{
    const QString rule = "Name must be 8 characters or less with no spaces (e.g. PRO2032).";
    const QString reserved = "You cannot create a configuration file named template. Try a different name.";
    // An empty expected message means nameRefusal accepts the name. The reserved names are refused
    // in any letter case, while Templat1 and mydeflt, which only resemble them, pass. Eight
    // characters pass and nine are refused.
    const std::pair<const char *, QString> cases[] = {
        {"", "You did not enter a valid name for the new Scanner Configuration."},
        {"template", reserved},
        {"Default", reserved}, // the model list never shows a TEMPLATE.DAT or DEFAULT.dat either
        {"TEMPLATE", reserved},
        {"PRO 2006", rule},
        {" PRO2006", rule},
        {"PRO20061", ""},
        {"PRO200612", rule},
        {"a/b", "a/b is an invalid name"},
        {"..", ".. is an invalid name"},
        {"pro.v2", "pro.v2 is an invalid name"}, // listed as "pro": the entry would open nothing
        {"a\\b", "a\\b is an invalid name"},
        {"Templat1", ""},
        {"mydeflt", ""},
    };
    for (const auto &[name, message] : cases)
        EXPECT_EQ(ScannerConfiguration::nameRefusal(name), message) << name;
}

TEST(ScannerConfiguration, CopyFailuresHaveTheirMessages)
{
    const QString install = "/opt/dialoom/";
    // Each row pairs a copy failure number with its message for install /opt/dialoom/ and name
    // BC9000; 57 gets a generic text that carries the number.
    const std::pair<int, QString> rows[] = {
        {61, "The disk is full."},
        {58, "The file /opt/dialoom/BC9000 already exists."},
        {53, "The file \"template.dat\" could not be found in the /opt/dialoom/ directory."},
        {70, "Permission Denied - The file may already exist."},
        {75, "Path or File Error"},
        {76, "Path not found."},
        {3044, "BC9000 is an invalid name"},
        {57, "Error creating new .dat file - Error Number 57."},
    };
    for (const auto &[number, message] : rows)
        EXPECT_EQ(ScannerConfiguration::copyFailureMessage(number, install, "BC9000"), message) << number;
}

// The failures the platform can produce, each through the command: the
// message, no new file, and the active configuration untouched.
TEST(ScannerConfiguration, CreationFailuresKeepTheActiveModel)
{
    // Each case names itself and gives the name typed at the prompt. It also prepares the install
    // and builds the one expected message, which may include the install path.
    struct Case
    {
        const char *what;
        const char *name;
        std::function<void(InstallFixture &)> arrange;
        std::function<QString(const InstallFixture &)> message;
    };
    const Case cases[] = {
        {"existing name", "PRO64", [](InstallFixture &) {},
         [](const InstallFixture &t) { return "The file " + t.install + "PRO64 already exists."; }},
        {"existing name, capital extension", "PRO2006",
         [](InstallFixture &t) { QFile::copy(t.install + "PRO64.dat", t.install + "PRO2006.DAT"); },
         [](const InstallFixture &t) { return "The file " + t.install + "PRO2006 already exists."; }},
        {"missing template", "BC9000", [](InstallFixture &t) { QFile::remove(t.install + "template.dat"); },
         [](const InstallFixture &t) {
             return "The file \"template.dat\" could not be found in the " + t.install + " directory.";
         }},
        // Root writes anyway: that row cannot be made there.
        {::geteuid() == 0 ? "read-only directory (root: not made)" : "read-only directory", "BC9000",
         [](InstallFixture &t) {
             // Owner read and execute only: files in the directory can be listed but not created.
             if (::geteuid() != 0)
                 QFile::setPermissions(t.install, QFile::ReadOwner | QFile::ExeOwner);
         },
         [](const InstallFixture &) {
             return QString(::geteuid() != 0 ? "Permission Denied - The file may already exist." : "");
         }},
        {"invalid name", "a/b", [](InstallFixture &) {},
         [](const InstallFixture &) { return QString("a/b is an invalid name"); }},
    };
    for (const Case &c : cases) {
        InstallFixture t;
        // Each case gets its own fresh install started on PRO2032.
        ASSERT_TRUE(StartUp(t.program).run()) << c.what;
        c.arrange(t);
        // Taken after arranging, so the case's own changes are part of the baseline.
        const QStringList before = QDir(t.install).entryList(QDir::Files);
        const QByteArray pro64 = contents(t.install + "PRO64.dat");
        t.prompts.clear();
        t.prompts.answerInput(c.name);
        // As root the case is prepared but skipped before the command runs.
        if (QString(c.what).contains("root"))
            continue;
        EXPECT_FALSE(ScannerConfiguration(t.program).CreateConfiguration()) << c.what;
        // Write permission is given back once the command has run; only the read-only case took it
        // away.
        QFile::setPermissions(t.install, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Each failure must show exactly one message, create no file, and leave PRO64.dat, the
        // active model and the saved setting unchanged.
        EXPECT_EQ(t.prompts.messages(), QStringList{c.message(t)}) << c.what;
        EXPECT_EQ(QDir(t.install).entryList(QDir::Files), before) << c.what;
        EXPECT_EQ(contents(t.install + "PRO64.dat"), pro64) << c.what;
        EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032") << c.what;
        EXPECT_EQ(t.program.startupSetting("LastActiveScanner", "PRO2032"), "PRO2032") << c.what;
    }
}

TEST(ScannerConfiguration, InstallDirectoryThatIsGoneIsPathNotFound)
{
    InstallFixture t;
    ASSERT_TRUE(StartUp(t.program).run());
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(QDir(t.install).removeRecursively());
    t.prompts.clear();
    t.prompts.answerInput("BC9000");
    EXPECT_FALSE(ScannerConfiguration(t.program).CreateConfiguration());
    // With the whole install directory gone, creation reports Path not found and keeps PRO2032
    // active.
    EXPECT_EQ(t.prompts.messages(), QStringList{"Path not found."});
    EXPECT_EQ(t.program.profile().ActiveScanner, "PRO2032");
}

TEST(ScannerConfiguration, CopyNeverReplacesAnExistingProfile)
{
    TestProgram t;
    const QString from = t.path("template.dat");
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 100000 bytes of x, compared whole with the copy afterwards.
    f.write(QByteArray(100000, 'x'));
    f.close();
    ScannerConfiguration::copyTemplate(from, t.path("A.dat"));
    EXPECT_EQ(contents(t.path("A.dat")), contents(from));
    try {
        // A missing source throws FileNotFound, even though the destination already exists.
        ScannerConfiguration::copyTemplate(t.path("B.dat"), t.path("A.dat"));
        ADD_FAILURE() << "a missing source was copied";
    } catch (const RunError &e) {
        EXPECT_EQ(e.number(), RunError::FileNotFound);
    }
    const QString other = t.path("other.dat");
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("other");
    o.close();
    try {
        // An existing destination throws FileAlreadyExists, and A.dat keeps the template's bytes.
        ScannerConfiguration::copyTemplate(other, t.path("A.dat"));
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const RunError &e) {
        EXPECT_EQ(e.number(), RunError::FileAlreadyExists);
    }
    EXPECT_EQ(contents(t.path("A.dat")), contents(from));
}
