#pragma once

#include <QString>

class MainWindowModel;
struct Preferences;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The "Transfer Options" dialog's behaviour: which way of filling channels is
// chosen, the count box and the transfer itself. The Qt dialog only binds to it.
class TransferOptions
{
public:
    enum Option { FillBank = 0, ThisMany = 1, FillBanks = 2 };

    TransferOptions(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                    const Preferences &preferences, UserPrompts &prompts, RunState &run);

    // On opening: the first option, the channels per bank in the disabled count box.
    void open();
    void chooseOption(int option);
    int option() const { return m_option; }
    bool countEnabled() const { return m_option == ThisMany; }
    QString countText;

    // "Transfer". Every error ends in one message; the dialog stays open.
    // True when the walk ended by itself (count reached, bank or map full,
    // last station transferred).
    bool Transfer();

private:
    bool fillBanks();
    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    const Preferences &m_preferences;
    UserPrompts &m_prompts;
    RunState &m_run;
    int m_option = FillBank;
};
