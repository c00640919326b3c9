#pragma once

#include <QString>
#include <functional>

struct Preferences;
struct ScannerProfile;
class UserPrompts;

// "Set Default Directories": where the file choosers of the database and
// channel-map commands start. The dialog remembers the paths it was opened
// with; "Cancel" restores them, "Done" writes the profile.
class DefaultDirectories
{
public:
    enum Option { Databases, Maps };

    // Opening the dialog: remembers DatabasePath, MapPath and InstallPath and
    // selects the first option. `writeProfile` is what "Done" runs to write
    // the profile with the new paths.
    DefaultDirectories(ScannerProfile &profile, Preferences &preferences, UserPrompts &prompts,
                       std::function<void()> writeProfile);

    QString optionCaption(Option option) const;
    Option selected() const { return m_selected; }
    // Selecting an option points the directory list at its path.
    void select(Option option);
    // Where the directory list points.
    QString listedDirectory() const;

    // A directory chosen in the list becomes the selected option's path.
    // False, after the "Directory Error" question, when it cannot be used;
    // the path is then unchanged.
    bool chooseDirectory(const QString &path);

    // "Done": writes the profile with the new paths. False, with the dialog left open, when a
    // chosen directory has gone meanwhile.
    bool Done();
    // "Cancel": the remembered values come back.
    void Cancel();

private:
    QString &path(Option option) const;

    ScannerProfile &m_profile;
    Preferences &m_preferences;
    UserPrompts &m_prompts;
    std::function<void()> m_writeProfile;
    Option m_selected = Databases;
    QString m_databasePath;
    QString m_mapPath;
    QString m_installPath;
};
