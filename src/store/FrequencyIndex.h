#pragma once

#include <QString>

class DataSource;
class UserPrompts;

// The frequency searches and the sort by frequency read the value index on
// Frequency. A file without one (made before it, or edited by other tools
// that dropped it) gets it the first time it is searched or sorted, with a
// progress window; a file that cannot take it is searched without it.
class FrequencyIndex
{
public:
    static constexpr const char *field = "Frequency";

    // Makes the index of table's Frequency when it is missing. Quiet on a
    // failure: the search then reads the whole table, as it can always do.
    static void make(DataSource &source, const QString &table, UserPrompts &prompts);
};
