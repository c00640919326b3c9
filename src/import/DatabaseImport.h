#pragma once

#include <QString>

class MainWindowModel;
class Options;
struct Preferences;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The "DataBase" > "Import" entries and the converter they share: a vendor's
// dBase station table is appended, field by field through its format's
// mapping, to the current table of the open frequency database.
class DatabaseImport
{
public:
    enum class Entry { Probe, Percon, Frs, Grove, ScannerBase };

    DatabaseImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                   Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    // mnu_ImportProbe, mnu_ImportPercon, mnu_ImportFRS, mnu_ImportGrove,
    // mnu_ImportScannerBase: file, table, then the converter.
    bool importEntry(Entry entry);

    // Appends the records of the open import data source, mapped by
    // ImportFormat, to the frequency data source's record set, and closes the
    // source at the end whatever the outcome. True when every record was added.
    bool convert();

    // Whether the open frequency database may take imported records: a table
    // is open and it is not the default database.
    static bool destinationReady(const Stores &stores, const Preferences &preferences);
    // What the user is told when it may not.
    static QString destinationMessage();

private:
    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
    RunState &m_run;
};
