#pragma once

#include "programming/DownloadProgress.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class Devices;
class MainWindowModel;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// Transfer > "Selected Bank to Scanner" and "All Banks to Scanner", and the
// bank walk they share. Bank b starts at map position q x b rounded half to
// even, q = NumberOfChannels / NumberOfBanks as a real number, and holds the
// channels c = 0, 1, ... while c <= q - 1. Esc is honoured after each channel
// and before each bank. A failure (a key the port could not take, an engine
// error) is told once and ends the whole command without a completion message;
// what reached the scanner before it stays there. Every ending leaves the
// current record on the first channel of the bank being stored (the map's
// first record after an Esc between banks). The PRO64 takes its banks as
// serial command lines instead of keys.
class BankDownload
{
public:
    enum class Result { Completed, Escaped, Failed };

    BankDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                 MainWindowModel &window, const Preferences &preferences);

    // Run after the confirmation, before the download: gives the input focus
    // to the channel-map grid so that Esc reaches the window.
    std::function<void()> focusChannelGrid;
    // The progress window's model; none: the download runs without one.
    DownloadProgress *progress = nullptr;

    // Stores bank b (0-based) in the scanner. Failed: the user has been told
    // (or the program is ending) and the caller stops. A run of several banks
    // passes the record of what was sent it keeps open throughout; otherwise
    // the bank opens its own.
    Result DownLoadBank(int bank, class SentRecord *record = nullptr);

    // True when the download ran to its end or was stopped by Esc; false when
    // refused, not confirmed or failed.
    bool SelectedBankToScanner();
    bool AllBanksToScanner();

    // How long the keys and lines of bank b (all banks: none) take, in milliseconds.
    double duration(std::optional<int> bank);

private:
    // Each channel's label and the milliseconds of the run before it, by map position.
    struct Timing
    {
        QHash<int, double> before;
        QHash<int, QString> labels;
        double total = 0;
    };
    Timing timing(std::optional<int> bank);
    std::optional<Timing> timingOrNone(std::optional<int> bank);
    // The progress window for the length of a command.
    class ProgressShown
    {
    public:
        ProgressShown(BankDownload &download, const QString &title, const std::optional<Timing> &timing);
        ~ProgressShown();

    private:
        BankDownload &m_download;
        DownloadProgress::Run m_run;
    };
    void channelStarting(int position);
    bool confirm(const QString &question);
    // Map position of the first channel of bank b.
    int firstChannel(int bank) const;

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    Timing m_timing;
    DownloadProgress::Run *m_shown = nullptr;
};
