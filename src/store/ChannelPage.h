#pragma once

class Program;

// The page of the selected bank that the channel grid shows: its first
// channel-map position and the number of rows.
class ChannelPage
{
public:
    static int firstPosition(Program &program);
    static int rowsShown(Program &program);
    // False for a tab beyond the scanner's banks or a bank beyond the map's
    // records: the grid keeps what it showed.
    static bool bankShown(Program &program);
    // A click on a shown channel makes it the current channel record.
    static void selectPosition(Program &program, int position);
};
