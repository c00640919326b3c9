#pragma once

#include <QString>
#include <cstdint>

struct ChannelRecord;

// What decides the keys (or, on the PRO64, the command line) that programmed
// one channel. Two channels whose SentChannel compare equal put the same keys
// out; a name or a city never counts.
struct SentChannel
{
    QString frequency; // as typed, or as the PRO64's line carries it
    bool lockout = false;
    bool delay = false;
    bool priority = false;
    int mode = 0;            // -1: the preview's single press of the mode key
    std::int64_t number = 0; // the PRO64 line's channel number

    bool operator==(const SentChannel &) const = default;

    // A channel of a keypad model's channel or bank download.
    static SentChannel keypad(const ChannelRecord &record);
    // A PRO64 line: channel n with the frequency as stored.
    static SentChannel serial(std::int64_t n, const QString &storedFrequency);
    // The details dialog's preview into the last channel; never equal to a map
    // channel, whose keys set the mode differently.
    static SentChannel preview(const QString &frequency, bool lockout, bool delay);
};
