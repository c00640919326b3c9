/*
 * Works out which part of the channel map the channel grid shows for the selected bank tab and
 * page, and moves the current channel record on a click. Each function catches RunError, so a
 * profile without banks, a missing record set or a row that is gone gives position 0, no rows,
 * "not shown" or an unchanged record instead of an error.
 */
#include "store/ChannelPage.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "db/RecordSet.h"
#include "profile/ScannerProfile.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <algorithm>

int ChannelPage::firstPosition(const MainWindowModel &window)
{
    try {
        const double p = window.channelsPerBank();
        // The bank's first position is channelsPerBank times the tab, rounded half to even, plus
        // 20 positions for each earlier page. For example, 50 per bank, tab 2 and page 3 give 100
        // + 40 = 140.
        return int(roundHalfEven(p * window.selectedBankTab + 20.0 * (window.currentPage() - 1)));
    } catch (const RunError &) {
        return 0; // a profile without banks has no pages
    }
}

int ChannelPage::rowsShown(Stores &stores, const MainWindowModel &window)
{
    // A map made for fewer channels ends early.
    DataSource &map = stores.channelMapSource;
    if (!map.hasRecordset())
        return 0;
    try {
        const int left = map.Recordset().RecordCount() - firstPosition(window);
        // The rows are capped by the records left from the first position. For example, a map of
        // 150 records, first position 140 and 20 rows wanted gives 10 rows; a first position past
        // the end gives 0.
        return std::clamp(window.channelRowsShown, 0, std::max(0, left));
    } catch (const RunError &) {
        return 0;
    }
}

bool ChannelPage::bankShown(Stores &stores, const MainWindowModel &window, const ScannerProfile &profile)
{
    DataSource &map = stores.channelMapSource;
    if (!map.hasRecordset() || window.selectedBankTab > profile.NumberOfBanks - 1)
        return false;
    try {
        const double p = window.channelsPerBank();
        // The bank counts as shown only when its rounded first position is inside the map's
        // records.
        return roundHalfEven(p * window.selectedBankTab) < map.Recordset().RecordCount();
    } catch (const RunError &) {
        return false;
    }
}

void ChannelPage::selectPosition(Stores &stores, MainWindowModel &window, int position)
{
    // This is reset before the move, so it is cleared even when the move fails.
    window.channelSelectionClearedAt = -1;
    try {
        stores.channelMapSource.Recordset().setAbsolutePosition(position);
    } catch (const RunError &) {
        // A row that vanished since it was drawn: the current record stays.
    }
}
