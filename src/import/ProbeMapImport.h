#pragma once

class Program;
class RecordSet;

// "Channel Map" > "Import a Probe Channel Map": fills the open channel map
// bank by bank from a Probe table whose first field, BANK, numbers each
// station's bank (1-based, 0 for none). Banks 1 to 10 are overwritten in place.
class ProbeMapImport
{
public:
    explicit ProbeMapImport(Program &program);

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

    Program &m_program;
};
