#pragma once

#include <QString>

class MainWindowModel;
class Options;
struct Preferences;
class RunError;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The saved-bank and bank-clipboard commands of the "Channel Map" menu. A
// bank file is a copy of template.map holding one bank's channels in order;
// it is read and written through the stores' third data source. The
// clipboard keeps only the copied bank's index; a paste reads that bank from
// the map open at the time. Each command returns true when it did its work.
class SavedBanks
{
public:
    SavedBanks(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
               Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run);

    bool saveBank();  // mnu_SaveBank
    bool loadBank();  // mnu_LoadBank
    bool copyBank();  // mnu_CopyBank
    bool pasteBank(); // mnu_PasteBank

    // Writes the selected bank's channels into the bank file open in the
    // third data source. False when Esc stopped it; throws RunError.
    bool SaveCurrentBank();
    // Copies the open bank file into the selected bank; tells the user about
    // refusals and failures itself.
    bool LoadBankToCurrent();

    // The map positions of bank k: its first position and how many follow.
    struct Range
    {
        int first = 0;
        int count = 0;
    };
    static Range bankRange(const MainWindowModel &window, int bank);

private:
    bool mapOpenOrTell(const QString &title);
    QString askBankName();
    void openBankFile(const QString &path);
    // Refuses a store whose DefaultTable does not have the channel layout.
    void checkBankLayout();
    void closeBankFile();
    // The bank's first channel, with the grid on the bank's first page.
    void goToBankStart(int bank);

    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
    RunState &m_run;
};
