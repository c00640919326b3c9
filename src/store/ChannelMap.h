#pragma once

#include <QString>
#include <functional>

class MainWindowModel;
class Options;
struct Preferences;
class RecordSet;
class RunError;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The commands of the "Channel Map" menu on the channel-map data source:
// create and open a map, the clear commands with their walk through a bank,
// and the start-up default. Each returns true when it did its work; refusals
// and failures are told to the user here.
class ChannelMap
{
public:
    ChannelMap(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
               Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    bool createMap(); // mnu_sunew
    bool openMap();   // mnu_suopen
    // Rewrites the profile through `saveProfile` (true when written).
    bool setDefaultMap(const std::function<bool()> &saveProfile); // mnu_DefaultFile

    // Turns the current channel record into a blank channel, "Empty" for
    // code 1 and "Skip" for any other code. Does not move; throws RunError.
    static void ClearChannel(Stores &stores, int code);
    void ClearChannel(int code) { ClearChannel(m_stores, code); }
    bool ClearBank(int code);      // mnu_Empty1 (1), mnu_skip1 (2)
    bool ClearMap2End(int code);   // mnu_Empty2 (1), mnu_Skip2 (2)
    bool ClearEntireMap(int code); // mnu_Empty3 (1), mnu_Skip3 (2)

    // A user map is open: the data source names a file other than the
    // install directory's default.map (compared without case).
    static bool isMapOpen(const Stores &stores, const Preferences &preferences);
    bool isMapOpen() const { return isMapOpen(m_stores, m_preferences); }
    // The refusal of a command that needs a user map while none is open.
    static QString noMapMessage();

    // Writes the blank channel's values into a record being added or edited.
    static void writeBlankChannel(RecordSet &records, int code);

private:
    QString askMapName();
    void addBlankChannels(int count);
    void rebuildWindow();
    void tellCreationError(const RunError &error, const QString &target);

    bool mapOpenOrTell(const QString &title);
    bool confirm(const QString &question, const QString &title);
    void goToBankStart(int bank);
    void clearToBankEnd(int code, int bank);
    void walkToBankEnd(int code, int bank);
    void askAboutClearError(const RunError &error);
    // The frame of the clear commands: a map must be open and the user agree;
    // a failure of `clear` is explained and the command returns false.
    bool runClear(const QString &title, const QString &question, const QString &caption,
                  const std::function<void()> &clear);

    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
    RunState &m_run;
};
