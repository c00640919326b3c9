/*
 * Checks how the main window model lays out the channel grid by bank and page over a copy of the
 * channel map. It covers RoundUp's page counts, the grid caption built from bank, page and record
 * position, how selecting a bank tab moves the record set or is refused, and profiles that have no
 * banks or no channels. Each test builds a TestProgram and sets the profile's channel and bank
 * counts. It then drives InitPrevNextControls or selectBankTab and reads the caption, page, record
 * position and the prompts that the scripted prompts recorded.
 */
#include "db/RecordSet.h"
#include "profile/InstallDirectory.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// A copy of the delivered 200-channel map, open in the channel-map data source.
QString openMap(TestProgram &t)
{
    // The data source opens the copy under the test's own directory, not the file in the test
    // data.
    const QString map = t.path("stations.map");
    QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"), map);
    t.program.stores().channelMapSource.setDatabaseName(map);
    t.program.stores().channelMapSource.setRecordSource("DefaultTable");
    // Refresh comes after the name and record source are set, so the record set is loaded from the
    // copy.
    t.program.stores().channelMapSource.Refresh();
    return map;
}

} // namespace

TEST(MainWindowModel, RoundUpCountsPages)
{
    // Each pair is an input and its expected page count. Zero still gives one page, 1.05 shows
    // that any fraction rounds up, and 50/20 = 2.5 gives 3.
    const std::pair<double, int> cases[] = {{0, 1}, {0.5, 1}, {1, 1}, {1.05, 2}, {5, 5}, {50.0 / 20, 3}};
    for (const auto &[x, pages] : cases)
        EXPECT_EQ(MainWindowModel::RoundUp(x), pages) << x;
}

TEST(MainWindowModel, ChannelGridCaptionFollowsBankAndPage)
{
    struct Case
    {
        int channels, banks, tab, page, position;
        const char *range;
    };
    // Channels per bank is channels / banks, and a page holds 20 rows. For example, 200/10 gives
    // 20 per bank, so tab 9 starts at 180 and shows "181 - 200". 1000/10 gives 100 per bank, so
    // tab 1 page 2 covers 121 - 140. 200/4 gives 50 per bank, so tab 2 page 3 starts at 140 and
    // stops at the bank's end, 150.
    const Case cases[] = {
        {200, 10, 0, 1, 0, "1 - 20"},
        {200, 10, 9, 1, 180, "181 - 200"},
        {100, 10, 3, 1, 30, "31 - 40"},
        {50, 3, 1, 1, 17, "17.6666666666667 - 33.3333333333333"}, // a bank need not be whole
        {1000, 10, 0, 1, 0, "1 - 20"},
        {1000, 10, 1, 2, 120, "121 - 140"},
        {1000, 10, 1, 5, 180, "181 - 200"}, // last page, full: from the current record
        {200, 4, 2, 3, 140, "141 - 150"},   // last page of 10 rows
    };
    TestProgram t;
    const QString map = openMap(t);
    for (const Case &c : cases) {
        t.program.profile().NumberOfChannels = c.channels;
        t.program.profile().NumberOfBanks = c.banks;
        t.program.window.selectedBankTab = c.tab;
        WindowModelAccess::setCurrentPage(t.program.window, c.page);
        t.program.stores().channelMapSource.Recordset().setAbsolutePosition(c.position);
        t.program.window.InitPrevNextControls();
        // %1 is the one-based bank, %2 is the map's path and %3 is the channel range.
        EXPECT_EQ(t.program.window.channelGridCaption,
                  QString("Bank %1 of %2 (Channels %3)").arg(c.tab + 1).arg(map, c.range))
            << c.channels << '/' << c.banks << " tab " << c.tab << " page " << c.page;
    }
}

TEST(MainWindowModel, BankTabBeyondTheScannerIsRefused)
{
    TestProgram t;
    t.program.profile().NumberOfBanks = 5;
    t.program.profile().NumberOfChannels = 100;
    WindowModelAccess::setCurrentPage(t.program.window, 2);
    t.program.window.selectBankTab(7);
    EXPECT_EQ(t.prompts.messages(), QStringList{"There are not this many banks in your scanner."});
    // The refusal is a message only: the tab index still takes the requested value and the page
    // stays at 2.
    EXPECT_EQ(t.program.window.selectedBankTab, 7);
    EXPECT_EQ(t.program.window.currentPage(), 2);
}

TEST(MainWindowModel, BankTabMovesToTheBanksFirstChannel)
{
    TestProgram t;
    openMap(t);
    t.program.profile().NumberOfBanks = 3;
    t.program.profile().NumberOfChannels = 50;
    WindowModelAccess::setCurrentPage(t.program.window, 2);
    t.program.window.selectBankTab(1);
    // 50/3 = 16.67 channels per bank, and the position is that start rounded.
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 17); // 16.67 rounded
    EXPECT_EQ(t.program.window.currentPage(), 1);

    // A map made for fewer channels than the profile now has.
    t.program.profile().NumberOfChannels = 1000;
    t.program.profile().NumberOfBanks = 10;
    t.program.window.selectBankTab(5);
    ASSERT_EQ(t.prompts.messages().size(), 1);
    EXPECT_TRUE(t.prompts.messages().first().startsWith("It appears that the Channel Map was not created"));
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 17);
}

// A profile without banks or without channels (a new scanner's) has nothing to
// page through or select: the layout asks nothing, and bank commands are told.
TEST(MainWindowModel, ScannerWithoutBanksIsLaidOutQuietlyAndRefusesBankCommands)
{
    // Each profile has zero channels, zero banks or both, and none of them counts as having banks.
    const std::pair<int, int> profiles[] = {{0, 0}, {200, 0}, {0, 10}};
    for (const auto &[channels, banks] : profiles) {
        SCOPED_TRACE(std::to_string(channels) + " channels in " + std::to_string(banks) + " banks");
        TestProgram t;
        openMap(t);
        t.program.profile().NumberOfChannels = std::int16_t(channels);
        t.program.profile().NumberOfBanks = std::int16_t(banks);
        MainWindowModel &w = t.program.window;
        EXPECT_FALSE(w.hasBanks());
        // A stale caption is seeded so the test can see InitPrevNextControls clear it.
        w.channelGridCaption = "Bank 1 of an earlier profile";
        w.InitPrevNextControls();
        EXPECT_EQ(w.channelGridCaption, "");
        EXPECT_EQ(w.channelRowsShown, 0);
        // selectBankTab fails without a prompt, while requireBanks fails and shows noBanksText.
        EXPECT_FALSE(w.selectBankTab(0));
        EXPECT_TRUE(t.prompts.messages().isEmpty());
        EXPECT_FALSE(w.requireBanks());
        EXPECT_EQ(t.prompts.messages(), QStringList{MainWindowModel::noBanksText()});
    }
    // A default TestProgram profile has banks, so requireBanks passes without any prompt call.
    TestProgram t;
    EXPECT_TRUE(t.program.window.requireBanks());
    EXPECT_TRUE(t.prompts.calls().empty());
}
