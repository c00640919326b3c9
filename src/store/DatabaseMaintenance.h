#pragma once

#include <QString>

class BatchedWrites;
class DataSource;
class MainWindowModel;
struct Preferences;
class RecordSet;
class RunError;
class RunState;
class Stores;
class UserPrompts;

// The clean-up commands of the two "Special Functions" menus: removing
// stations whose frequency repeats the one kept before them, and stripping
// leading "0" characters from frequencies in the frequency database or the
// channel map. Both walk record by record, let the window repaint between
// records, stop on Esc and put the record source back afterwards.
class DatabaseMaintenance
{
public:
    DatabaseMaintenance(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                        UserPrompts &prompts, RunState &run);

    bool RemoveDuplicates();       // mnu_remove
    bool RemoveLeadingZeroes();    // mnu_zeroes
    bool RemoveMapLeadingZeroes(); // mnu_rlz

    // The question about a non-numeric frequency on the frequency data
    // source's current record: 1 go on (a record is current), -1 the end was
    // reached, 0 abort.
    int NonNumericOptions();

    // The record source that selects the records whose frequency begins with "0".
    static QString leadingZeroSource(const QString &table);

private:
    bool databaseEditableOrTell();
    // Removes each record whose frequency equals the kept one before it.
    void walkDuplicates(RecordSet &records, BatchedWrites &batch);
    void stripZeroes(RecordSet &records, BatchedWrites &batch);
    void showTable(const QString &table);
    void askAboutZeroesError(const RunError &error);

    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    UserPrompts &m_prompts;
    RunState &m_run;
};
