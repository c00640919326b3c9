#include "app/StartUp.h"
#include "cli/CliHome.h"
#include "keypad/KeypadDecoder.h"
#include "keypad/PseudoTerminal.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelMapFile.h"
#include "programming/DurationText.h"
#include "programming/SentRecord.h"
#include "store/MainWindowModel.h"
#include "support/InstallFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The window's side: the delivered files started for `model`, with the map
// the command line was given open, as after "Open a Channel Map".
struct WindowSide : InstallFixture
{
    WindowSide(const QString &model, const QString &map)
    {
        program.saveStartupSetting(QStringLiteral("LastActiveScanner"), model);
        StartUp startUp(program);
        started = startUp.run();
        openChannelMap(program, map);
    }
    bool started = false;
};

// A map of 200 channels, some of bank 1 and bank 2 filled in.
QList<MapChannel> someChannels()
{
    QList<MapChannel> channels(200);
    channels[0] = {.frequency = "154.4300", .lockout = true};
    channels[1] = {.frequency = "162.5500", .delay = true, .mode = 2};
    channels[2] = {.frequency = "Skip"};
    channels[20] = {.frequency = "453.2000", .delay = true};
    channels[21] = {.frequency = "Skip"};
    channels[22] = {.frequency = "121.9500", .lockout = true, .mode = 1};
    return channels;
}

// The lines of a dry run: each key and its wait.
struct Step
{
    QString key;
    double ms;
};
QList<Step> dryRunSteps(const QStringList &lines)
{
    static const QRegularExpression line(QStringLiteral("^(.*\\S)\\s+(\\d+) ms$"));
    QList<Step> steps;
    for (const QString &text : lines) {
        const auto m = line.match(text);
        if (m.hasMatch())
            steps.push_back({m.captured(1), m.captured(2).toDouble()});
        else
            steps.push_back({QStringLiteral("unreadable: ") + text, 0});
    }
    return steps;
}

} // namespace

// The dry run lists the keys the window's bank download presses, and its
// waits add up to the time the window's estimate gives and its run takes.
TEST(CliDownload, DryRunListsTheKeysOfTheWindowsBankDownload)
{
    CliHome home;
    writeChannelMap(home.path("home.map"), someChannels());
    const CliResult dry = home.run({"download", "home.map", "--bank", "2", "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.errText().toStdString();
    const QList<Step> steps = dryRunSteps(dry.outLines());

    WindowSide window("PRO2032", home.path("home.map"));
    ASSERT_TRUE(window.started) << window.prompts.messages().join('\n').toStdString();
    Program &p = window.program;
    ASSERT_TRUE(p.window.selectBankTab(1));
    auto download = commandOf<BankDownload>(p);
    const double estimate = download.duration(1);
    window.prompts.answer(UserPrompts::Answer::Yes);
    ASSERT_TRUE(download.SelectedBankToScanner());
    QStringList pressed = pressedNames(window.log, 888, p.profile().KeyName);
    pressed.removeAll(QStringLiteral("<pause>"));

    QStringList listed;
    double total = 0;
    for (const Step &s : steps) {
        listed << s.key;
        total += s.ms;
    }
    EXPECT_EQ(listed, pressed);
    EXPECT_EQ(listed.mid(0, 5), (QStringList{"MAN", "2", "1", "PGM", "4"})); // channel 21, 453.2
    EXPECT_DOUBLE_EQ(total, estimate);
    EXPECT_DOUBLE_EQ(total, window.log.time);
    EXPECT_TRUE(dry.errText().contains(QStringLiteral("%1 steps, %2 ms").arg(steps.size()).arg(total)))
        << dry.errText().toStdString();
}

// "--changed" says how many channels differ and how long sending them takes
// before it starts, as the window's question does; a dry run leaves the record alone.
TEST(CliDownload, ChangedChannelsAreCountedAndTimedBeforeTheyGo)
{
    CliHome home;
    writeChannelMap(home.path("home.map"), someChannels());
    WindowSide window("PRO2032", home.path("home.map"));
    ASSERT_TRUE(window.started);
    const SentRecord none(window.program.preferences().InstallPath, "PRO2032", window.prompts);
    const ChangedChannelsDownload::Plan plan = commandOf<ChangedChannelsDownload>(window.program).plan(none);
    ASSERT_EQ(plan.changed.size(), 200);

    const QString question =
        QStringLiteral("200 of 200 channels have changed since they were last sent.%1 Continue?")
            .arg(sendingTakesText(plan.duration));
    for (int run = 0; run < 2; ++run) {
        const CliResult dry = home.run({"download", "home.map", "--changed", "--dry-run"});
        ASSERT_EQ(dry.exitCode, 0) << dry.errText().toStdString();
        EXPECT_TRUE(dry.errText().startsWith(question)) << dry.errText().toStdString();
        double total = 0;
        for (const Step &s : dryRunSteps(dry.outLines()))
            total += s.ms;
        EXPECT_DOUBLE_EQ(total, plan.duration);
        EXPECT_FALSE(QFile::exists(SentRecord::filePath(home.dataDirectory(), "PRO2032")));
    }
}

// A bank sent to a pseudo-terminal through --port carries the bytes the
// window's download writes for the same bank; the question is answered at
// the terminal. Afterwards the changed channels are the other banks'.
TEST(CliDownload, BankReachesAPseudoTerminalAsTheWindowSendsIt)
{
    CliHome home;
    writeChannelMap(home.path("home.map"), someChannels());
    PseudoTerminal port;
    PseudoTerminal keyboard;
    ASSERT_TRUE(port.isValid() && keyboard.isValid());
    ASSERT_TRUE(keyboard.write("y\n"));

    QByteArray received;
    const CliResult sent = home.runWith(
        {"download", "home.map", "--bank", "1", "--scanner", "PRO64", "--port", port.slaveName()},
        [&](QProcess &process) { process.setStandardInputFile(keyboard.slaveName()); },
        [&](QProcess &, const QByteArray &) { received += port.read(0); });
    received += port.read(200);
    ASSERT_EQ(sent.exitCode, 0) << sent.errText().toStdString();
    EXPECT_TRUE(sent.errText().contains("Do you want to continue? [y/N]")) << sent.errText().toStdString();

    WindowSide window("PRO64", home.path("home.map"));
    ASSERT_TRUE(window.started) << window.prompts.messages().join('\n').toStdString();
    ASSERT_TRUE(window.program.window.selectBankTab(0));
    window.prompts.answer(UserPrompts::Answer::Yes);
    ASSERT_TRUE(commandOf<BankDownload>(window.program).SelectedBankToScanner());
    QByteArray expected;
    for (const PortLog::Entry &e : window.log.entries)
        if (e.kind == PortLog::Kind::Serial)
            expected += e.bytes;
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(received, expected);

    const CliResult changed =
        home.run({"download", "home.map", "--changed", "--scanner", "PRO64", "--dry-run"});
    EXPECT_TRUE(changed.errText().startsWith("180 of 200 channels have changed"))
        << changed.errText().toStdString();
}

// Without --yes and without a terminal to ask, nothing is sent.
TEST(CliDownload, UnansweredQuestionSendsNothing)
{
    CliHome home;
    writeChannelMap(home.path("home.map"), someChannels());
    PseudoTerminal port;
    ASSERT_TRUE(port.isValid());
    const CliResult r =
        home.run({"download", "home.map", "--bank", "1", "--scanner", "PRO64", "--port", port.slaveName()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains("Do you want to continue? No (no terminal to ask; --yes answers Yes)"))
        << r.errText().toStdString();
    EXPECT_TRUE(port.read(100).isEmpty());
}
