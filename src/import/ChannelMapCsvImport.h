#pragma once

#include <QString>

class MainWindowModel;
class Options;
struct Preferences;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// "Channel Map" > "Import from CSV": a station list in any CSV layout the
// reader knows is written into the open channel map. A row that names its
// channel (Location, Channel or Index) goes into that channel; the other rows
// fill the channels from the selected one onwards. A written channel holds the
// row's fields and the blank values for the fields the file has no column for.
class ChannelMapCsvImport
{
public:
    ChannelMapCsvImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                        Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    // Asks before overwriting, asks for the file, then imports it. True when
    // the import ran to its end (rows it skipped are told, not a failure).
    bool importEntry();
    // Imports `path`. A refused or unreadable file writes nothing.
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
