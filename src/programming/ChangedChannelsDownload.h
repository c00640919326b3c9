#pragma once

#include "programming/MapWalk.h"

#include <QList>
#include <QString>
#include <functional>

class Devices;
class DownloadProgress;
class MainWindowModel;
class RunState;
class SentRecord;
class Stores;
struct Preferences;
struct ScannerProfile;

// Transfer > "Changed Channels to Scanner" and "Forget What the Scanner
// Holds": sends, in the order of "All Banks to Scanner", only the channels
// of the open map whose keys (on the PRO64, whose line) differ from what the
// model's SentRecord says the scanner holds, with the same players, lines and
// waits as the other downloads. Esc stops after the current channel.
class ChangedChannelsDownload
{
public:
    ChangedChannelsDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                            MainWindowModel &window, const Preferences &preferences);

    // Run after the confirmation, before the download: gives the input focus
    // to the channel-map grid so that Esc reaches the window.
    std::function<void()> focusChannelGrid;
    // The progress window's model; none: the download runs without one.
    DownloadProgress *progress = nullptr;

    // What would be sent: the changed channels, how many the walk holds, how long sending takes.
    struct Plan
    {
        QList<MapWalk::Channel> changed;
        QList<QString> labels;
        QList<double> milliseconds; // each changed channel's keys and waits
        int total = 0;
        double duration = 0; // everything, the PRO64's start and end commands included
    };
    Plan plan(const SentRecord &sent);

    // True when every changed channel was sent, none had changed, or Esc
    // stopped it; false when refused, not confirmed or failed.
    bool ChangedChannelsToScanner();
    void ForgetWhatTheScannerHolds();

private:
    // False when a failure ended the run (the user has been told).
    bool sendKeypad(const Plan &plan, SentRecord &sent);
    bool sendSerial(const Plan &plan, SentRecord &sent);
    bool serial() const;

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
};
