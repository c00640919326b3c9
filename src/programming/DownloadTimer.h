#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class Devices;
class MainWindowModel;
class Stores;
struct ChannelRecord;
struct ScannerProfile;
struct SearchRange;

// How long the keys and lines of a download take, exactly: each channel is
// played through the same player or command line as the real download, into
// ports that only count and a clock that only adds up its waits. The real
// port's line settings decide the PRO64's line times. Asks nothing and shows
// nothing; the channel map's current record stays where it is.
class DownloadTimer
{
public:
    DownloadTimer(const ScannerProfile &profile, const Devices &devices, Stores &stores,
                  const MainWindowModel &window);
    ~DownloadTimer();
    DownloadTimer(const DownloadTimer &) = delete;
    DownloadTimer &operator=(const DownloadTimer &) = delete;

    // Milliseconds of one channel of a bank download numbered by bank tab `bankTab`.
    double bankChannel(const ChannelRecord &record, int bankTab);
    // "Selected Channel to Scanner" for a keypad model.
    double selectedChannel(const ChannelRecord &record, int bankTab);
    // One PRO64 line for channel n, and the start and end commands.
    double serialChannel(std::int64_t n, const QString &storedFrequency);
    double serialStart();
    double serialEnd();
    // One range of the search ranges' download.
    double searchRange(const SearchRange &range);

private:
    struct Meter;
    std::unique_ptr<Meter> m_meter;
    const ScannerProfile &m_profile;
    Stores &m_stores;
    const MainWindowModel &m_window;
};
