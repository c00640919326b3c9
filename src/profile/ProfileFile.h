#pragma once

#include <QString>
#include <optional>

struct KeyboardMap;
struct ModeDefaults;
class Options;
struct PanelLayout;
struct Preferences;
struct ScannerProfile;
class UserPrompts;

// The scanner profile file of the active model: the section readers and the
// single writer. The readers fill the scanner profile and the editors' copies
// handed to them; the writer writes the profile with the editors' copies. Each
// reader opens the file, searches its own header from the start and reports
// its own failures to the user.
class ProfileFile
{
public:
    ProfileFile(ScannerProfile &profile, const Preferences &preferences, UserPrompts &prompts);

    // The profile of ActiveScanner in InstallPath (see profilePath).
    QString path() const;
    // installPath & model & ".dat"; when no file has that exact name, the file
    // on disk whose extension differs only in case ("PRO2006.DAT").
    static QString profilePath(const QString &installPath, const QString &model);

    bool ReadKeyboardMap();
    // The keypad's counts into the profile and its buttons into `panel`, which
    // is loaded only when the section was read whole.
    void ReadPanelLayout(PanelLayout &panel);
    // The default mode rows as text, for the mode-defaults editor.
    void LoadModeDefaults(ModeDefaults &editor);
    void ReadModeRanges();
    void ReadDefaultPaths();

    // One store of "[Databases]": the file as the profile names it, and its table.
    struct DatabaseEntry
    {
        QString file;
        QString table;
    };
    struct Databases
    {
        std::optional<DatabaseEntry> database; // none when the section ends before it
        std::optional<DatabaseEntry> map;      // none when the section ends before it
    };
    // The "[Databases]" section; none, after telling the user the profile may
    // be corrupt, when it is missing. Throws RunError when the file cannot be read.
    std::optional<Databases> ReadDatabases();
    // Where a store named by the profile lives: "~" is the home directory, and
    // a name without a directory is in InstallPath.
    QString storePath(const QString &name) const;

    // Writes the profile: the databases from `options`, the keyboard map from
    // `keyboard` (audited first, and loaded from the file when it never was),
    // the keypad from `panel` and the default modes from `modes` when they
    // are loaded; every part the program never read is kept as the file has
    // it. The panel's visibility follows the captions written.
    bool SaveProfile(KeyboardMap &keyboard, PanelLayout &panel, const ModeDefaults &modes,
                     const Options &options);
    // What an editor tells when SaveProfile failed.
    static QString saveFailedMessage();
    // The title of the question after a failed save.
    static QString saveErrorTitle();
    // Told when the profile of `model` has no keyboard map section.
    static QString keyboardMapMissingMessage(const QString &model);
    // The per-user install directory as messages name it: the text goes on with ". ".
    static QString installDirectoryForMessages();

    // True when the directory exists and lists at least one name.
    static bool DirectoryExists(const QString &path);

private:
    ScannerProfile &m_profile;
    const Preferences &m_preferences;
    UserPrompts &m_prompts;
};
