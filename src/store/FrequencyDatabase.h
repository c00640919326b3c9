#pragma once

#include "base/Setting.h"

#include <QString>
#include <functional>

class MainWindowModel;
class Options;
struct Preferences;
class RunError;
struct ScannerProfile;
class Stores;
class UserPrompts;

// Sets the frequency-database grid's caption from the frequency data
// source's database file.
void ShowDatabaseCaption(const Stores &stores, MainWindowModel &window, const Preferences &preferences);

// Stores a file and its record source as the start-up default in the two
// settings, then rewrites the profile through `saveProfile` (true when written). When either cannot be
// written the settings are put back (to their defaults where they were not set) and a settings failure is
// asked about. True when both were written.
bool saveStartupDefault(UserPrompts &prompts, Setting<QString> &fileSetting, Setting<QString> &tableSetting,
                        const QString &file, const QString &table, const std::function<bool()> &saveProfile);

// The commands of the "DataBase" menu on the frequency data source: create,
// open (with the table chooser), edit mode, show all, preset searches, sorts
// and the start-up default. Each returns true when it did its work; refusals
// and failures are told to the user here and leave the open database as it was.
class FrequencyDatabase
{
public:
    enum class Preset { Police, Fire, EmergencyMedical };

    FrequencyDatabase(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                      Preferences &preferences, Options &options, UserPrompts &prompts);

    bool createDatabase();     // mnu_dbnew
    bool openDatabase();       // mnu_dbopen
    bool editDatabase();       // mnu_dbedit: the window renders edit mode
    bool showAll();            // mnu_all, mnu_NoSort
    bool presetSearch(Preset); // mnu_Police, mnu_fire, mnu_med
    // The whole current table ordered by SortField ("Frequency" numerically).
    bool SortFreqDb();
    // mnu_SortByName ... mnu_SortByService: SortField = field, then SortFreqDb.
    bool sortBy(const QString &field);
    bool setDefaultDatabase(const std::function<bool()> &saveProfile); // mnu_dbsave

    // True when the file's own name (the last part of the path) contains a
    // reserved word, in any letter case; its directories do not count.
    static bool isReservedPath(const QString &path);
    // The table a record source reads: a table name as it is, the table after
    // "From" of a SELECT text.
    static QString tableOf(const QString &recordSource);

    // The refusals of the reserved databases, and the question after a database failed to open.
    static QString reservedOpenMessage();
    static QString reservedEditMessage();
    static QString openErrorQuestion();

private:
    void moveFirst();
    QString chooseTable(const QString &file);
    void askAboutOpenError(const RunError &error);

    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    Preferences &m_preferences;
    Options &m_options;
    UserPrompts &m_prompts;
};
