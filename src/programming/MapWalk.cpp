/*
 * Collects every bank's channels by moving the channel map's current record, then puts that record
 * back, on success and on RunError alike.
 */
#include "programming/MapWalk.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "db/RecordSet.h"
#include "profile/ScannerProfile.h"
#include "programming/SerialDownload.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

QList<MapWalk::Channel> MapWalk::allBanks(const ScannerProfile &profile, Stores &stores,
                                          const MainWindowModel &window)
{
    QList<Channel> out;
    RecordSet &records = stores.channelMapSource.Recordset();
    const int count = records.RecordCount();
    const int was = records.AbsolutePosition();
    const double perBank = window.channelsPerBank();
    try {
        for (int b = 0; b < profile.NumberOfBanks; ++b) {
            // For example, with 12.5 channels per bank, bank 1 starts at 12 (12.5 rounds to even)
            // and bank 3 at 38 (37.5); c then runs 0 to 11, giving 12 channels each.
            const int first = int(roundHalfEven(perBank * b));
            // Later banks start further on, so the first bank past the map's end ends the walk.
            if (first >= count)
                break;
            records.setAbsolutePosition(first);
            // Each bank's serial numbers continue from its first record's Channel field, so they
            // follow that value rather than the map position.
            const std::int64_t firstNumber = serialChannelNumber(records.field(QStringLiteral("Channel")));
            for (int c = 0; c <= perBank - 1 && first + c < count; ++c) {
                records.setAbsolutePosition(first + c);
                Channel channel;
                channel.bank = b;
                channel.record = currentChannelRecord(stores);
                channel.serialNumber = firstNumber + c;
                out.push_back(channel);
            }
        }
    } catch (const RunError &) {
        // A negative earlier position means there was no current record, and none is restored.
        if (was >= 0)
            records.setAbsolutePosition(was);
        throw;
    }
    if (was >= 0)
        records.setAbsolutePosition(was);
    return out;
}
