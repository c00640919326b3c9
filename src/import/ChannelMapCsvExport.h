#pragma once

#include <QString>
#include <utility>

class MainWindowModel;
struct ScannerProfile;
class Stores;
class UserPrompts;

// "Channel Map" > "Export to CSV": the open map's channels, all banks or the
// selected one, as a generic CHIRP CSV file. "Empty" and "Skip" channels are
// left out. The file is written whole or not at all; the map is only read,
// so the default map may be exported too.
class ChannelMapCsvExport
{
public:
    ChannelMapCsvExport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                        UserPrompts &prompts);

    // Asks for the file and which banks, then exports. True when written.
    bool exportEntry();
    // Writes banks [firstBank, lastBank] to `path`. True when written.
    bool exportFile(const QString &path, int firstBank, int lastBank);

    // The map positions [first, end) of bank `bank` (0-based), clipped to the
    // map's channels: a bank of a fractional size ends before the next bank's
    // first channel, so no channel belongs to two banks.
    static std::pair<int, int> bankPositions(const MainWindowModel &window, int bank, int channels);

private:
    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    UserPrompts &m_prompts;
};
