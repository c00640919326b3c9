#pragma once

class MainWindowModel;
class Options;
struct Preferences;
class RecordSet;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// "Channel Map" > "Import a Probe Channel Map": fills the open channel map
// bank by bank from a Probe table whose first field, BANK, numbers each
// station's bank (1-based, 0 for none). Banks 1 to 10 are overwritten in place.
class ProbeMapImport
{
public:
    ProbeMapImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                   Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    // mnu_ProbeUnsorted (false) and mnu_ProbeSorted (true): within a bank the
    // table's order, or ascending FREQUENCY.
    bool ImportProbe2Map(bool sortByFrequency);
    // The filling step on the open import data source; closes it at the end.
    bool ProbeToChannelMap();

private:
    enum class Step { Done, Escaped };
    Step fillBank(int bank, RecordSet &source, bool *sourceRanOut);
    // Moves the channel map on, paging the grid with the walk; false past the bank's end.
    bool nextChannel(int bank, int end);

    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
    RunState &m_run;
};
