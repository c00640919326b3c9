#include "fault/MapOnDisk.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// A write to the map fails (a full disk, a disk that went away) at its first,
// a middle and its last write: the user is asked the command's question once,
// the file passes its check, no record is written in part, and what the
// command stored before the failure stays. Once there is room again the same
// command runs whole and another program sees all of it.
class StoreWriteFaults : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(StoreWriteFaults, AtTheFirstAMiddleAndTheLastWrite)
{
    const int code = std::get<0>(GetParam());
    {
        {
            const Command c = mapCommands().at(size_t(std::get<1>(GetParam())));
            int writes = 0;
            {
                MapOnDisk t(code);
                ASSERT_TRUE(t.started);
                if (c.before)
                    c.before(t);
                t.prompts.clear();
                const int from = t.disk.writes();
                runCommand(t, c);
                writes = t.disk.writes() - from;
                ASSERT_GT(writes, 0);
                ASSERT_TRUE(t.prompts.allAnswersUsed());
            }
            for (const int n : {1, (writes + 1) / 2, writes}) {
                SCOPED_TRACE("failing from write " + std::to_string(n) + " of " + std::to_string(writes));
                MapOnDisk t(code);
                if (c.before)
                    c.before(t);
                t.prompts.clear();
                t.disk.failFrom(t.disk.writes() + n);
                runCommand(t, c, c.answers);
                EXPECT_GT(t.disk.failed(), 0);

                const QStringList shown = t.prompts.messages();
                if (c.question.isEmpty()) {
                    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
                    EXPECT_TRUE(shown[0].contains("is as it was")) << shown[0].toStdString();
                } else {
                    EXPECT_EQ(shown.count(c.question), 1) << shown.join('\n').toStdString();
                    EXPECT_LE(shown.size(), 2) << shown.join('\n').toStdString();
                }
                EXPECT_FALSE(t.program.window.commandsLocked);

                t.disk.free();
                EXPECT_EQ(t.integrity(), "ok");
                EXPECT_TRUE(QRegularExpression(c.afterwards).match(t.states()).hasMatch())
                    << t.states().toStdString();

                // Room again: the command runs whole on the same open file.
                t.prompts.clear();
                if (c.before)
                    c.before(t);
                t.prompts.clear();
                runCommand(t, c);
                EXPECT_EQ(t.states(), c.whole);
                EXPECT_EQ(t.integrity(), "ok");
            }
        }
    }
}

// A disk that filled up and one whose writes fail (a cable come loose), under
// every command.
INSTANTIATE_TEST_SUITE_P(Disk, StoreWriteFaults,
                         ::testing::Combine(::testing::Values(SQLITE_FULL, SQLITE_IOERR_WRITE),
                                            ::testing::Range(0, int(mapCommands().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>> &info) {
                             return std::string(std::get<0>(info.param) == SQLITE_FULL ? "Full"
                                                                                       : "WriteError") +
                                    "_" + commandName(std::get<1>(info.param));
                         });
