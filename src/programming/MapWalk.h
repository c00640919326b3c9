#pragma once

#include "programming/ChannelRecord.h"

#include <QList>
#include <cstdint>

class MainWindowModel;
class Stores;
struct ScannerProfile;

// The channels "All Banks to Scanner" stores, in its order: bank b from map
// position q x b rounded half to even, channels c = 0, 1, ... while
// c <= q - 1, as far as the map reaches. Read without moving the map's
// current record. Throws RunError.
struct MapWalk
{
    struct Channel
    {
        int bank = 0;
        ChannelRecord record;          // record.position is the map position
        std::int64_t serialNumber = 0; // the PRO64 line's number: the bank's first Channel + c
    };

    static QList<Channel> allBanks(const ScannerProfile &profile, Stores &stores,
                                   const MainWindowModel &window);
};
