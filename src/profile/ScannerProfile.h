#pragma once

#include "base/ChannelMode.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

// One frequency range of the profile and the mode the scanner picks in it.
struct ModeRange
{
    QVariant lower; // number in MHz as typed, or null when unused
    QVariant upper;
    int mode = ChannelMode::None;
};

// The active scanner's profile as its file holds it: the reader fills it, the
// writer writes it, and an editor saves by handing the writer a profile.
// Field names are the profile's own.
struct ScannerProfile
{
    ScannerProfile();

    QString ActiveScanner;
    std::array<QString, 65> KeyName;
    std::array<QString, 25> ChannelSequence;
    std::array<QString, 25> ScanSequence;
    std::array<QString, 25> PrioritySequence;
    std::int16_t NumberOfBanks = 10;
    std::int16_t NumberOfChannels = 200;
    QString ModeKey;
    QString PriorityKey;
    QString LockoutKey;
    QString DelayKey;
    std::int16_t DataPort = 888;
    std::int32_t DelayFactor = 100;
    std::int16_t PanelRows = 0;
    std::int16_t PanelColumns = 0;
    std::int16_t PanelKeyCount = 0;
    QString DatabasePath;
    QString MapPath;
    std::array<ModeRange, 25> ModeRanges;

    // The parts read into memory since the profile became active, or set anew
    // by the user. The writer keeps every other part as the file has it: a
    // save before start-up has read them must not wipe them.
    struct Parts
    {
        bool databases = false;
        bool paths = false;
        bool keyboard = false; // the keyboard map, counts and special keys
        bool port = false;     // DATAPORT and DelayFactor
    } profileRead;

    // AOR scanners number their banks from 0 and channels carry the bank's digit.
    bool bankPrefixedChannels() const;
};
