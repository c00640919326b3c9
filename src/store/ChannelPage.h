#pragma once

class MainWindowModel;
struct ScannerProfile;
class Stores;

// The page of the selected bank that the channel grid shows: its first
// channel-map position and the number of rows.
class ChannelPage
{
public:
    static int firstPosition(const MainWindowModel &window);
    static int rowsShown(Stores &stores, const MainWindowModel &window);
    // False for a tab beyond the scanner's banks or a bank beyond the map's
    // records: the grid keeps what it showed.
    static bool bankShown(Stores &stores, const MainWindowModel &window, const ScannerProfile &profile);
    // A click on a shown channel makes it the current channel record.
    static void selectPosition(Stores &stores, MainWindowModel &window, int position);
};
