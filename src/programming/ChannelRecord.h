#pragma once

#include "base/ChannelMode.h"

#include <QVariant>

class Stores;

// The values of one channel that programming it needs, taken from the channel
// map (or, for the details dialog's preview, from the dialog).
struct ChannelRecord
{
    QVariant frequency; // text in MHz, "Empty", "Skip" or null
    bool lockout = false;
    bool delay = false;
    bool priority = false;
    int mode = ChannelMode::None;
    int position = -1; // 0-based place in the whole channel map

    // True for "Empty" and for no text at all: a channel without frequency.
    bool hasNoFrequency() const;
};

// The channel map's current record; throws RunError when the map has none.
ChannelRecord currentChannelRecord(Stores &stores);
