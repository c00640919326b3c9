#pragma once

#include <QString>

class DataSource;
class MainWindowModel;
class UserPrompts;

// The searches read indexes: the frequency searches and the sort by
// frequency the value index on Frequency, the name searches that match a
// whole text or its start the plain index on their field. A file without the
// one it needs (made before it, or edited by other tools that dropped it)
// gets it the first time it is searched, with a progress window; a file that
// cannot take it is searched without it.
class SearchIndex
{
public:
    // Quiet on a failure: the search then reads the whole table, as it always
    // can. Building lets events run, so it holds the window's command lock.
    static void frequency(DataSource &source, const QString &table, MainWindowModel &window,
                          UserPrompts &prompts);
    static void text(DataSource &source, const QString &table, const QString &field, MainWindowModel &window,
                     UserPrompts &prompts);
};
