/*
 * Checks paging of the channel grid within a bank. makeMap builds a map file with a chosen number
 * of records from the template, and PagingFixture opens it as the channel map. Each test sets the
 * profile's channel and bank counts and selects a tab. It then presses NextRows or PrevRows and
 * checks the page, the record position, the rows shown, the caption and the beeps and messages
 * that the scripted prompts recorded. A page holds up to 20 rows, and the bank's last page holds
 * what remains.
 */
#include "base/NumberRules.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

// A map file of `records` blank channels, as a new map of records - 1 channels would be.
void makeMap(const QString &path, int records)
{
    // The loop adds records - 1 rows, each with Frequency set to "Empty", inside one transaction
    // that is committed at the end. With records at 1 or less, nothing is added.
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), path);
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("DefaultTable"));
    source.Refresh();
    RecordSet &rs = source.Recordset();
    source.BeginTrans();
    for (int i = 1; i < records; ++i) {
        rs.AddNew();
        rs.setField(QStringLiteral("Frequency"), QStringLiteral("Empty"));
        rs.Update();
    }
    source.CommitTrans();
}

struct PagingFixture : TestProgram
{
    QString map;

    explicit PagingFixture(int records)
    {
        // The install path is inside the test directory; a later test names a default.map file
        // there.
        program.preferences().InstallPath = path(QStringLiteral("install/"));
        map = path(QStringLiteral("Stations.map"));
        makeMap(map, records);
        program.stores().channelMapSource.setDatabaseName(map);
        program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().channelMapSource.Refresh();
    }
    // The channel map's current record position, which the tests compare with each page's first
    // channel.
    int position() { return program.stores().channelMapSource.Recordset().AbsolutePosition(); }
};

} // namespace

// Each case selects a tab and presses the paging buttons ('N' next, 'P' previous).
TEST(Paging, PagesOfABank)
{
    struct Case
    {
        int channels, banks, tab;
        const char *presses;
        int page, first, rows;
        const char *range;
        int beeps;
    };
    // Each case gives the expected page, first position, rows shown, caption range and beeps.
    // 500/10 gives 50 channels per bank, so tab 1 has pages at 50, 70 and 90, and the last page
    // has 10 rows. A further Next beeps and stays put. 1000/30 gives 33.33 per bank: page 1 shows
    // the raw bounds 34.33 - 53.33, and page 2 starts at 53 and shows 13 rows.
    const Case cases[] = {
        {200, 10, 2, "", 1, 40, 20, "41 - 60", 0},
        {200, 10, 2, "NP", 1, 40, 20, "41 - 60", 2}, // one page: both buttons beep
        {100, 10, 3, "", 1, 30, 10, "31 - 40", 0},
        {500, 10, 1, "", 1, 50, 20, "51 - 70", 0},
        {500, 10, 1, "N", 2, 70, 20, "71 - 90", 0},
        {500, 10, 1, "NN", 3, 90, 10, "91 - 100", 0}, // the last page is shorter
        {500, 10, 1, "NNN", 3, 90, 10, "91 - 100", 1},
        {500, 10, 1, "NNP", 2, 70, 20, "71 - 90", 0},
        {500, 10, 1, "P", 1, 50, 20, "51 - 70", 1},
        {250, 10, 0, "N", 2, 20, 5, "21 - 25", 0},
        {400, 10, 1, "N", 2, 60, 20, "61 - 80", 0}, // last page full
        {1000, 30, 1, "", 1, 33, 20, "34.3333333333333 - 53.3333333333333", 0},
        {1000, 30, 1, "N", 2, 53, 13, "54 - 66", 0}, // 33.33 per bank: start 53.33 rounded
        {50, 3, 1, "", 1, 17, 17, "17.6666666666667 - 33.3333333333333", 0},
    };
    // One map of 1001 records serves every case, and selecting the tab at the start of each case
    // resets the page.
    PagingFixture t(1001);
    for (const Case &c : cases) {
        t.prompts.clear();
        t.program.profile().NumberOfChannels = std::int16_t(c.channels);
        t.program.profile().NumberOfBanks = std::int16_t(c.banks);
        t.program.window.selectBankTab(c.tab);
        for (const char *p = c.presses; *p; ++p)
            *p == 'N' ? t.program.window.NextRows() : t.program.window.PrevRows();
        const std::string label = std::to_string(c.channels) + "/" + std::to_string(c.banks) + " tab " +
                                  std::to_string(c.tab) + " " + c.presses;
        EXPECT_EQ(t.program.window.currentPage(), c.page) << label;
        EXPECT_EQ(t.position(), c.first) << label;
        EXPECT_EQ(t.program.window.channelRowsShown, c.rows) << label;
        EXPECT_EQ(t.program.window.channelGridCaption,
                  QString("Bank %1 of %2 (Channels %3)").arg(c.tab + 1).arg(t.map, c.range))
            << label;
        EXPECT_EQ(t.prompts.count(Kind::Beep), c.beeps) << label;
        EXPECT_TRUE(t.prompts.messages().isEmpty()) << label;
    }
}

TEST(Paging, NextDoesNothingOnTheDefaultMap)
{
    // The name is matched regardless of case. For default.map in the install path, NextRows makes
    // no prompt call and leaves both page and position unchanged.
    for (const char *name : {"default.map", "DEFAULT.MAP", "Default.map"}) {
        PagingFixture t(101);
        t.program.profile().NumberOfChannels = 500;
        t.program.profile().NumberOfBanks = 10;
        t.program.stores().channelMapSource.setDatabaseName(t.program.preferences().InstallPath + name);
        t.program.window.NextRows();
        EXPECT_TRUE(t.prompts.calls().empty()) << name;
        EXPECT_EQ(t.program.window.currentPage(), 1) << name;
        EXPECT_EQ(t.position(), 0) << name;
    }
}

TEST(Paging, PageBeyondAShortMapIsReportedAndNotTurned)
{
    // 500/10 puts bank 1 at 50, so page 2 would start at 70, past the 61 records. With Yes
    // answered, the error box is followed by one Explain call, and the page, position and caption
    // stay as they were.
    PagingFixture t(61); // made for 60 channels
    t.program.profile().NumberOfChannels = 500;
    t.program.profile().NumberOfBanks = 10;
    t.program.window.selectBankTab(1);
    const QString caption = t.program.window.channelGridCaption;
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.program.window.NextRows();
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    const UserPrompts::Message m = t.prompts.messageBoxes().front();
    EXPECT_EQ(m.text,
              "An error occurred while trying to place the bank scroll controls. Do you want to know more "
              "about this error?");
    EXPECT_EQ(m.title, "Initialization Error");
    EXPECT_EQ(t.prompts.count(Kind::Explain), 1);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_EQ(t.position(), 50);
    EXPECT_EQ(t.program.window.channelGridCaption, caption);
}

// Rebuilds by other commands start again on the first page with the full row count.
TEST(Paging, RebuildAfterTheLastPageShowsTheFirstPagesRows)
{
    // After two Next presses, bank 0's last page shows 10 rows. Selecting tab 4 then goes back to
    // page 1 at position 200 with 20 rows.
    PagingFixture t(501);
    t.program.profile().NumberOfChannels = 500;
    t.program.profile().NumberOfBanks = 10;
    t.program.window.selectBankTab(0);
    t.program.window.NextRows();
    t.program.window.NextRows();
    ASSERT_EQ(t.program.window.channelRowsShown, 10);
    t.program.window.selectBankTab(4);
    EXPECT_EQ(t.program.window.channelRowsShown, 20);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_EQ(t.position(), 200);
}
