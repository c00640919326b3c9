#include "fault/MapOnDisk.h"
#include "fault/SerialAdapter.h"
#include "keypad/KeypadDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *const childVariable = "DIALOOM_KILLED_CHILD";

struct ChildEnd
{
    bool killed = false; // ended by SIGKILL
    QString output;      // what it printed
};

// Runs this test program again as a child that runs the test `filter` with
// `value` in childVariable, and is killed in the middle of what it does.
ChildEnd runChild(const char *filter, const std::string &value)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv(childVariable, value.c_str(), 1);
        // The child runs its one test whatever share of the tests this run has.
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_OUTPUT");
        const std::string filterOption = std::string("--gtest_filter=") + filter;
        ::execl("/proc/self/exe", "dialoom_tests", filterOption.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray printed;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            printed.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, QString::fromLocal8Bit(printed)};
}

} // namespace

// Not a test of its own: the body of the child that runChild starts.
TEST(KilledChild, RunsOneCommand)
{
    const char *value = std::getenv(childVariable);
    if (!value)
        GTEST_SKIP() << "runs only as the child of Command/KilledMidCommand.StoreHoldsWholeRecords";
    const QStringList parts = QString::fromLatin1(value).split(':');
    const Command c = mapCommands().at(size_t(parts.value(0).toInt()));
    MapOnDisk t(SQLITE_FULL);
    if (c.before)
        c.before(t);
    std::printf("MAP %s\n", QFile::encodeName(t.map).constData());
    std::fflush(stdout);
    t.disk.killAt(t.disk.writes() + parts.value(1).toInt());
    runCommand(t, c);
}

// The program is killed in the middle of a command that writes the map, at
// its first, a middle and its last write: the file opens, passes its check,
// and holds whole records only, those of the transactions that ended.
class KilledMidCommand : public ::testing::TestWithParam<int>
{
};

TEST_P(KilledMidCommand, StoreHoldsWholeRecords)
{
    const int i = GetParam();
    {
        const Command c = mapCommands().at(size_t(i));
        SCOPED_TRACE(c.name);
        int writes = 0;
        {
            MapOnDisk t(SQLITE_FULL);
            if (c.before)
                c.before(t);
            const int from = t.disk.writes();
            runCommand(t, c);
            writes = t.disk.writes() - from;
        }
        for (const int n : {1, (writes + 1) / 2, writes}) {
            SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
            const ChildEnd end =
                runChild("KilledChild.RunsOneCommand", std::to_string(i) + ':' + std::to_string(n));
            EXPECT_TRUE(end.killed) << end.output.toStdString();
            const QRegularExpressionMatch m =
                QRegularExpression("^MAP (.*)$", QRegularExpression::MultilineOption).match(end.output);
            ASSERT_TRUE(m.hasMatch()) << end.output.toStdString();
            const QString map = m.captured(1);
            const QString integrity = queryColumn(map, "PRAGMA integrity_check").join('\n');
            EXPECT_EQ(integrity, "ok");
            const QString states = mapStates(map);
            EXPECT_TRUE(QRegularExpression(c.afterwards).match(states).hasMatch()) << states.toStdString();
            // The child's temporary directory outlived it.
            QDir(QFileInfo(map).absolutePath() + "/..").removeRecursively();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Command, KilledMidCommand, ::testing::Range(0, int(mapCommands().size())),
                         [](const ::testing::TestParamInfo<int> &info) { return commandName(info.param); });

namespace {

const QList<MapChannel> firstMap = {{"162.4000"}, {"162.4250"}, {"162.4500"},
                                    {"162.4750"}, {"162.5000"}, {"162.5250"}};
const char *const secondFrequencies =
    "UPDATE DefaultTable SET Frequency = printf('%.4f', 151 + Channel / 10.0)";

// Downloads the first map whole, then the second one, calling atByte with the
// number of bytes of the second download on the line after each of them.
void downloadTwice(SerialFixture &t, const std::function<void(int)> &atByte)
{
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.download.AllBanksToScanner();
    t.adapter.drain();
    execOnStore(t.program.stores().channelMapSource.DatabaseName(), secondFrequencies);
    t.program.stores().channelMapSource.Refresh();
    const int start = t.prompts.eventCount();
    t.prompts.onEvents = [&t, start, atByte] { atByte(t.prompts.eventCount() - start); };
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.download.AllBanksToScanner();
}

} // namespace

// Not a test of its own: the body of the child that runChild starts.
TEST(KilledChild, DownloadsTwice)
{
    const char *value = std::getenv(childVariable);
    if (!value)
        GTEST_SKIP() << "runs only as the child of KilledMidDownload.RecordNamesTheChannelsThatWentOut";
    const int killAt = QByteArray(value).toInt();
    SerialFixture t;
    std::printf("INSTALL %s\n", QFile::encodeName(t.program.preferences().InstallPath).constData());
    std::fflush(stdout);
    downloadTwice(t, [killAt](int bytes) {
        if (bytes == killAt)
            std::raise(SIGKILL);
    });
}

// The program is killed in the middle of a download that replaces what the
// scanner held: the record of the scanner names the channels of the new
// download whose keys all went out, with their new frequency, and those not
// begun with their old one; the channel whose keys were going out is named
// by neither.
TEST(KilledMidDownload, RecordNamesTheChannelsThatWentOut)
{
    // Where each channel's last key ends on the line: one press is seven bytes,
    // and each channel begins with its MAN.
    std::vector<int> ends;
    {
        SerialFixture reference;
        ASSERT_TRUE(reference.adapter.pluggedIn());
        QByteArray line;
        downloadTwice(reference, [&](int) { line += reference.adapter.drain(); });
        std::vector<TimedByte> bytes;
        for (const char c : line)
            bytes.push_back({std::uint8_t(c), double(bytes.size())});
        const DecodedTraffic traffic = decodeSerial(bytes);
        ASSERT_EQ(traffic.presses.size() * 7, size_t(line.size()));
        for (size_t k = 1; k < traffic.presses.size(); ++k)
            if (reference.program.profile().KeyName[traffic.presses[k].index] == "MAN")
                ends.push_back(int(k) * 7);
        ends.push_back(int(line.size()));
        ASSERT_EQ(ends.size(), 6u);
    }

    // Inside the first channel, at its last byte, inside a middle one, and at the last byte of all.
    for (const int killAt : {3, ends[0], ends[2] + 10, ends[5]}) {
        SCOPED_TRACE("killed after byte " + std::to_string(killAt));
        const ChildEnd end = runChild("KilledChild.DownloadsTwice", std::to_string(killAt));
        EXPECT_TRUE(end.killed) << end.output.toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression("^INSTALL (.*)$", QRegularExpression::MultilineOption).match(end.output);
        ASSERT_TRUE(m.hasMatch()) << end.output.toStdString();
        const QString install = m.captured(1);

        ScriptedPrompts prompts;
        QHash<int, SentChannel> held;
        {
            SentRecord record(install, "PRO2032", prompts);
            held = record.channels();
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('\n').toStdString();
        for (int position = 0; position < 6; ++position) {
            SCOPED_TRACE("channel " + std::to_string(position + 1));
            const int begun = position == 0 ? 0 : ends[size_t(position - 1)];
            if (killAt >= ends[size_t(position)]) {
                // All its keys went out; at the very last byte the entry may
                // not be written yet, and the channel is then sent again.
                if (killAt == ends[size_t(position)] && !held.contains(position))
                    continue;
                ASSERT_TRUE(held.contains(position));
                EXPECT_EQ(held[position].frequency, QString::asprintf("%.4f", 151 + (position + 1) / 10.0));
            } else if (killAt > begun) {
                EXPECT_FALSE(held.contains(position));
            } else {
                ASSERT_TRUE(held.contains(position));
                EXPECT_EQ(held[position].frequency, firstMap[position].frequency);
            }
        }
        QDir(QFileInfo(install).absolutePath() + "/..").removeRecursively();
    }
}

// Not a test of its own: the body of the child that runChild starts.
TEST(KilledChild, ImportsAList)
{
    const char *value = std::getenv(childVariable);
    if (!value)
        GTEST_SKIP() << "runs only as the child of KilledMidImport.DatabaseHoldsAllOrNothing";
    ImportOnDisk t(SQLITE_FULL);
    std::printf("DATABASE %s\n", QFile::encodeName(t.database).constData());
    std::fflush(stdout);
    t.disk.killAt(t.disk.writes() + QByteArray(value).toInt());
    t.importer.importFile(t.list);
}

// The program is killed while a list is imported in one transaction: the
// database opens, passes its check, and holds the whole list or none of it.
TEST(KilledMidImport, DatabaseHoldsAllOrNothing)
{
    int writes = 0;
    QStringList whole;
    {
        ImportOnDisk t(SQLITE_FULL);
        const int from = t.disk.writes();
        ASSERT_TRUE(t.importer.importFile(t.list));
        writes = t.disk.writes() - from;
        whole = t.stations();
    }
    for (const int n : {1, (writes + 1) / 2, writes}) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        const ChildEnd end = runChild("KilledChild.ImportsAList", std::to_string(n));
        EXPECT_TRUE(end.killed) << end.output.toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression("^DATABASE (.*)$", QRegularExpression::MultilineOption).match(end.output);
        ASSERT_TRUE(m.hasMatch()) << end.output.toStdString();
        const QString database = m.captured(1);
        EXPECT_EQ(queryColumn(database, "PRAGMA integrity_check"), QStringList{"ok"});
        const QStringList held = importedStations(database);
        EXPECT_TRUE(held.isEmpty() || held == whole) << held.size();
        QDir(QFileInfo(database).absolutePath()).removeRecursively();
    }
}
