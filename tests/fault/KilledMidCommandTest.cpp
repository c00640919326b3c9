#include "fault/MapOnDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

// Runs this test program again as a child that runs one command of
// mapCommands() and is killed at a write of the map.
ChildEnd runChild(int command, int killAtWrite)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string value = std::to_string(command) + ':' + std::to_string(killAtWrite);
        ::setenv(childVariable, value.c_str(), 1);
        // The child runs its one test whatever share of the tests this run has.
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_OUTPUT");
        ::execl("/proc/self/exe", "dialoom_tests", "--gtest_filter=KilledChild.RunsOneCommand",
                static_cast<char *>(nullptr));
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

// Not a test of its own: the body of the child that runKilled starts.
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
            const ChildEnd end = runChild(i, n);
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
