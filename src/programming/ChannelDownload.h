#pragma once

class Devices;
class DownloadProgress;
class MainWindowModel;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// Transfer > "Selected Channel to Scanner" (mnu_selchan): stores the channel
// map's current record in the scanner, by its keys or, on the PRO64, as one
// serial command line. Asks nothing and says nothing when it ends normally.
class ChannelDownload
{
public:
    ChannelDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                    MainWindowModel &window, const Preferences &preferences);

    // True when the channel went out whole.
    bool SelectedChannelToScanner();

    // A channel is selected: the channel map has a current record. Without
    // one the command does nothing; the window may disable it.
    bool hasSelectedChannel() const;

    // The progress window's model; none: the download runs without one.
    DownloadProgress *progress = nullptr;

private:
    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
};
