#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

struct Preferences;
class RunError;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The state of the main window that commands change: caption, bank tabs,
// grid captions, paging, whether the channel grid accepts edits. Widget-free;
// the Qt window renders it and re-reads it on changed(). Reads the profile's
// banks and channels, the screen mode and the open channel map.
class MainWindowModel : public QObject
{
    Q_OBJECT
public:
    MainWindowModel(const ScannerProfile &profile, const Preferences &preferences, Stores &stores,
                    UserPrompts &prompts);

    QString caption;             // "<model> Programming Panel"
    QStringList bankTabCaptions; // ten captions
    int selectedBankTab = 0;
    QString databaseGridCaption;
    QString channelGridCaption;
    bool channelGridEditable = true;
    bool channelGridFirstColumnLocked = true;
    QStringList scannerModels; // entries of "Select Active Scanner"
    // True while a long command runs: the window disables its other commands
    // so nothing re-enters it from the pending-event points (Esc stays live).
    bool commandsLocked = false;

    // Layout chosen by the screen mode: window size in pixels, grid font size.
    bool minimized = false;
    int windowWidth = 640;
    int windowHeight = 480;
    int gridFontSize = 7;
    // Counts the times the screen mode asked for its window size: at the first
    // layout and when the mode changes. Later re-layouts keep the size the
    // user gave the window.
    int sizeRequests = 0;
    // A bank tab selection clears the channel grid's row selection; it stays
    // clear while the current record is still that bank's first channel (-1: not cleared).
    int channelSelectionClearedAt = -1;
    // Rows the channel grid shows: the whole bank when it has at most 20
    // channels, the rest on a last page that is not full, else 20.
    int channelRowsShown = 20;

    // Page count rule: the smallest whole number not below x, and 1 for 0.
    static int RoundUp(double x);
    // Channels per bank, a real number.
    double channelsPerBank() const;
    // A new scanner has no banks until its profile is given banks and channels.
    bool hasBanks() const;
    // Every command that works on a bank starts with this: false after
    // telling the user the scanner has no banks yet.
    bool requireBanks();
    // What the empty channel-map area and those commands say.
    static QString noBanksText();
    // Pages of a bank, and the rows of a last page that is not full.
    int pages() const;
    int rest() const;

    // A click on bank tab t. False when that bank could not be selected: the
    // user was told why, unless the scanner has no banks at all.
    bool selectBankTab(int t);

    // The page of the selected bank the channel grid shows, from 1.
    int currentPage() const { return m_currentPage; }
    // "Next 20 Rows" and "Previous 20 Rows": the neighbouring page of the bank.
    void NextRows();
    void PrevRows();
    // Back to the bank's first page and lay the window out again.
    void showFirstPage();
    // Back to the first page without laying out: for callers that lay the
    // window out later themselves, or not at all before a map is open.
    void resetPage() { m_currentPage = 1; }

    // True while the channel-map data source shows the reserved default map.
    bool showsDefaultMap() const;

    // Layout operations other commands run after they change the open map,
    // the open database or the profile.
    void InitGridControls(int screenMode);
    void InitTabControl();
    void InitPrevNextControls();

    // Tells the window to render the model again.
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    QString channelCaption() const;
    int rowsShown() const;
    // Moves to page `page` of the selected bank; false after telling the user why not.
    bool moveToPage(int page);
    void askAboutScrollError(const RunError &error);
    // The number of pages; none when counting them failed, after asking about the error.
    std::optional<int> pagesOrAsk();
    const ScannerProfile &m_profile;
    const Preferences &m_preferences;
    Stores &m_stores;
    UserPrompts &m_prompts;
    int m_currentPage = 1;

    // Tests start from a given page without walking to it.
    friend struct WindowModelAccess;
};
