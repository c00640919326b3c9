#pragma once

#include <QString>

class MainWindowModel;
struct Preferences;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// Copies the current station record of the frequency data source into the
// current channel record of the channel map, setting lockout, delay and mode
// by the transfer options. One transaction; an engine failure undoes it and
// asks the "Transfer Error" question. Neither data source moves. True when the
// channel was written.
bool TransferRecord(Stores &stores, const ScannerProfile &profile, const Preferences &preferences,
                    UserPrompts &prompts);

// The counts of a transfer walk that are not a number of records.
namespace TransferCount {
enum : int {
    RestOfBank = -1,
    RestOfBankQuietly = -2, // no "no more room" message: the caller goes on to the next bank
};
} // namespace TransferCount

// Walks the stations of the grid's current record source from the current
// one into the channels of the selected bank from the current one on. Count
// n > 0 stops after n records, or a TransferCount.
// Holds the window's command lock; Esc stops it after the current record.
// True when it ended by itself (count reached, bank full, last station
// transferred); false when refused or stopped by Esc or a "No". An engine
// failure outside the copy of a record is thrown as RunError after the
// records written so far are committed.
bool TransferRecords(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                     const Preferences &preferences, UserPrompts &prompts, RunState &run, int count);
// Shown when a walk reached the last station.
QString allTransferredMessage();

// A station row dropped on the channel grid's row that shows channel-map
// position `position` (-1: on no row). Refuses when no user map is open;
// otherwise that record becomes the current channel record and TransferRecord
// runs. True when written.
bool DropStation(Stores &stores, const MainWindowModel &window, const ScannerProfile &profile,
                 const Preferences &preferences, UserPrompts &prompts, int position);
