#pragma once

#include "keypad/KeyMatrixDriver.h"

#include <QString>

class Devices;
class MainWindowModel;
class RunState;
class Stores;
struct ChannelRecord;
struct ScannerProfile;
struct SearchRange;

// "Enter Channel" for a channel at a 0-based map position: position + 1, or on
// bank-prefixed models the selected bank tab's index followed by the place in
// that bank, at least two digits.
QString channelNumberText(const ScannerProfile &profile, int selectedBankTab, int position);

// How a channel player's run for one record ended.
enum class PlayResult {
    Completed, // the sequence and its end action were played to their end
    Skipped,   // a non-numeric frequency ended the channel at "Enter Frequency"
    Failed,    // a key could not be pressed; the command must stop (the port has
               // told the user, or the program is ending)
};

// What the selected-channel player adds after the port's message about a failed key.
QString downloadFailedMessage();

// The recorded key sequences of the profile played for one record through
// the key driver. All players share one walker; they differ only in the rules
// each command needs (which sequence, how the channel number is made, what a
// non-numeric frequency does, whether special keys count, what a failed key
// adds, what follows the sequence). The channel number reads the window's
// selected bank tab and, for search ranges, the channel map's current record.
//
// Every player stops at the first key that could not be pressed: a port that
// cannot take one key will not take the next, and what was pressed before
// stays on the scanner.
class SequencePlayer
{
public:
    SequencePlayer(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                   const MainWindowModel &window);

    // "Selected Channel to Scanner": refuses a non-numeric frequency with a
    // message, and follows the port's message about a failed key with "Could not
    // download to scanner"; plays the priority sequence afterwards when the
    // scanner has a priority key.
    PlayResult playSelectedChannel(const ChannelRecord &record);

    // One channel of a bank download: a non-numeric frequency silently skips the
    // rest of the channel; a failed key adds no message of its own.
    PlayResult playBankChannel(const ChannelRecord &record);

    // The priority sequence for a record, whatever its Priority (SetPriority
    // decides). False when a key failed.
    bool playPrioritySequence(const ChannelRecord &record);

    // The details dialog's preview: the shown frequency into the scanner's last
    // channel, lockout and delay from the dialog's boxes. Does nothing for a
    // frequency of "" or "Empty"; Esc ends it before its next step. False when a
    // key failed.
    bool playPreview(const QString &frequency, bool lockout, bool delay);

    // One search range through the scan sequence: the first "Enter Frequency"
    // types the lower limit, every later one the upper limit. A range without a
    // description stores nothing. "Enter Channel" types the number of the channel
    // map's current record. False when a key failed.
    bool playSearchRange(const SearchRange &range);

    // Channel numbers as the given bank tab makes them, in place of the
    // window's selected tab: for downloads that do not walk the tabs.
    void setBankTab(int tab) { m_bankTab = tab; }

private:
    class Walker;
    int bankTab() const;

    KeyMatrixDriver m_keys;
    Stores &m_stores;
    const MainWindowModel &m_window;
    int m_bankTab = -1;
};
