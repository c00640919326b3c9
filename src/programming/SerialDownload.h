#pragma once

#include <cstdint>

class Devices;
class MainWindowModel;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// What one serial download sends; the numbers are the ones downloads have always used.
enum class DownloadKind : std::int16_t { Bank = 2, Channel = 3 };

// The PRO64's downloads: the channel map's current record, or the bank shown
// on the bank tabs, as command lines between the start and end commands.
// SerialDelay (x DelayFactor) paces the channels of a bank.
class SerialDownload
{
public:
    SerialDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                   const MainWindowModel &window, const Preferences &preferences);

    // Sends the start command, then the record or the bank, then the end
    // command. Esc in a bank run sends the end command at once and leaves the
    // record where the walk stopped. A failed write ends the run with the
    // "Communication Error" question and no end command after it, and false.
    bool SendSerialDownload(DownloadKind kind);

private:
    // False when Esc ended the run (the end command is then already sent).
    bool sendBank();

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    const MainWindowModel &m_window;
    const Preferences &m_preferences;
};
