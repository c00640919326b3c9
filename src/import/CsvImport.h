#pragma once

#include <QString>

class MainWindowModel;
class Options;
struct Preferences;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// "DataBase" > "Import" > "CSV File": a station list in any CSV layout the
// reader knows is appended to the current table of the open frequency
// database, with the dBase conversion's status window, Esc and checks.
class CsvImport
{
public:
    CsvImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
              Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    // Asks for the file, then imports it. True when every station was added.
    bool importEntry();
    // Imports `path`, streaming it into the table. Nothing is kept when the
    // file is refused or cannot be read to its end, so that a corrected file
    // can be imported again without doubling its first stations.
    bool importFile(const QString &path);

private:
    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
    RunState &m_run;
};
