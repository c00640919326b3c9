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

// The import's writes fail midway: the user is told how many stations were
// kept, and the database holds exactly those, whole, and passes its check.
// With room again, the same list imports whole.
class CsvImportWriteFaults : public ::testing::TestWithParam<int>
{
};

TEST_P(CsvImportWriteFaults, KeepsWhatItSays)
{
    const int code = GetParam();
    int writes = 0;
    {
        ImportOnDisk t(code);
        ASSERT_TRUE(t.importer.importFile(t.list));
        writes = t.disk.writes();
        ASSERT_EQ(t.stations().size(), 300);
    }
    for (const int n : {1, (writes + 1) / 2, writes}) {
        SCOPED_TRACE("failing from write " + std::to_string(n) + " of " + std::to_string(writes));
        ImportOnDisk t(code);
        t.disk.failFrom(t.disk.writes() + n);
        t.prompts.answer(UserPrompts::Answer::No);
        EXPECT_FALSE(t.importer.importFile(t.list));
        const QStringList shown = t.prompts.messages();
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression(
                "^The import stopped at a station the database could not take; the (\\d+) records "
                "before it were kept\\.")
                .match(shown[0]);
        ASSERT_TRUE(m.hasMatch()) << shown[0].toStdString();
        t.disk.free();
        EXPECT_EQ(queryColumn(t.database, "PRAGMA integrity_check"), QStringList{"ok"});
        QStringList kept;
        for (int i = 1; i <= m.captured(1).toInt(); ++i)
            kept << QString("N%1").arg(i);
        EXPECT_EQ(t.stations(), kept);

        t.prompts.clear();
        EXPECT_TRUE(t.importer.importFile(t.list));
        EXPECT_EQ(t.stations().size(), kept.size() + 300);
        EXPECT_FALSE(t.stations().contains("?"));
    }
}

INSTANTIATE_TEST_SUITE_P(Disk, CsvImportWriteFaults, ::testing::Values(SQLITE_FULL, SQLITE_IOERR_WRITE),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == SQLITE_FULL ? "Full" : "WriteError";
                         });
