#include "store/ChannelPage.h"

#include "app/Program.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "db/RecordSet.h"

#include <algorithm>

int ChannelPage::firstPosition(Program &program)
{
    try {
        const double p = program.window.channelsPerBank();
        return int(
            roundHalfEven(p * program.window.selectedBankTab + 20.0 * (program.window.currentPage() - 1)));
    } catch (const RunError &) {
        return 0; // a profile without banks has no pages
    }
}

int ChannelPage::rowsShown(Program &program)
{
    // A map made for fewer channels ends early.
    DataSource &map = program.stores().channelMapSource;
    if (!map.hasRecordset())
        return 0;
    try {
        const int left = map.Recordset().RecordCount() - firstPosition(program);
        return std::clamp(program.window.channelRowsShown, 0, std::max(0, left));
    } catch (const RunError &) {
        return 0;
    }
}

bool ChannelPage::bankShown(Program &program)
{
    DataSource &map = program.stores().channelMapSource;
    if (!map.hasRecordset() || program.window.selectedBankTab > program.profile().NumberOfBanks - 1)
        return false;
    try {
        const double p = program.window.channelsPerBank();
        return roundHalfEven(p * program.window.selectedBankTab) < map.Recordset().RecordCount();
    } catch (const RunError &) {
        return false;
    }
}

void ChannelPage::selectPosition(Program &program, int position)
{
    program.window.channelSelectionClearedAt = -1;
    try {
        program.stores().channelMapSource.Recordset().setAbsolutePosition(position);
    } catch (const RunError &) {
        // A row that vanished since it was drawn: the current record stays.
    }
}
