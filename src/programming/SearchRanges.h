#pragma once

#include "db/DataSource.h"

#include <functional>

class Devices;
class DownloadProgress;
class MainWindowModel;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// Limit Search > "Set Search Ranges": the ranges of Search.mdb's "Entries"
// table and their downloads through the scan sequence. The window's buttons
// forward here. A download holds the command lock: the main window and the
// ranges window take no other command while keys go out, and Esc stops
// "DOWNLOAD ALL" after the range being stored.
class SearchRanges
{
public:
    SearchRanges(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                 MainWindowModel &window, const Preferences &preferences);

    // Opens the table; false after the "Limit Search Error" question.
    bool open();
    DataSource &source() { return m_source; }

    // Closes the ranges window; run before an error is told.
    std::function<void()> closeWindow;
    // The progress window's model; none: the downloads run without one.
    DownloadProgress *progress = nullptr;

    // "DOWNLOAD SELECTION": the current record.
    void downloadSelection();
    // "DOWNLOAD ALL": every record, first to last.
    void downloadAll();
    bool running() const { return m_running; }

private:
    void tellDownloadError(const class RunError &error);

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    DataSource m_source;
    bool m_running = false;
};
