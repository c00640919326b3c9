#pragma once

class Program;

// Transfer > "Selected Channel to Scanner" (mnu_selchan): stores the channel
// map's current record in the scanner, by its keys or, on the PRO64, as one
// serial command line. Asks nothing and says nothing when it ends normally.
class ChannelDownload
{
public:
    explicit ChannelDownload(Program &program);

    void SelectedChannelToScanner();

    // A channel is selected: the channel map has a current record. Without
    // one the command does nothing; the window may disable it.
    bool hasSelectedChannel() const;

private:
    Program &m_program;
};
