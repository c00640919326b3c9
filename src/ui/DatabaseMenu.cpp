/*
 * Builds the "DataBase" menu and binds each command to the frequency database, the search dialogs,
 * the maintenance, import and export helpers, or the profile. A single FrequencyDatabase, owned by
 * the menu, serves the open, edit, search, sort and startup commands. A single DatabaseImport
 * serves the fixed-format imports. The search dialogs are kept in guarded pointers so each kind is
 * reused while it exists. Maintenance, CSV import and export objects are made anew on each click.
 */
#include "ui/DatabaseMenu.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "import/CsvImport.h"
#include "import/DatabaseCsvExport.h"
#include "import/DatabaseImport.h"
#include "profile/ProfileFile.h"
#include "store/DatabaseMaintenance.h"
#include "store/FrequencyDatabase.h"
#include "ui/GroveHelpWindow.h"
#include "ui/OtherService.h"
#include "ui/SearchByFreq.h"
#include "ui/SearchByName.h"
#include "ui/SearchNear.h"

#include <QMenu>
#include <QMenuBar>

DatabaseMenu::DatabaseMenu(Program &program, QMenuBar *bar, std::function<void()> openTransferOptions)
    : MenuController(program, bar, QStringLiteral("DataBase"), QStringLiteral("mnu_database")),
      m_database(std::make_unique<FrequencyDatabase>(program.stores(), program.window, program.profile(),
                                                     program.preferences(), program.options(),
                                                     program.prompts())),
      m_openTransferOptions(std::move(openTransferOptions))
{
    // The lambdas hold a reference to the database owned by m_database, which lives as long as the
    // menu and so outlives every action built here.
    FrequencyDatabase &db = *m_database;
    QMenu *m = menu();
    addCommand(m, QStringLiteral("Create a New Frequency Database"), QStringLiteral("mnu_dbnew"),
               [&db] { db.createDatabase(); });
    addCommand(m, QStringLiteral("Open a Frequency Database"), QStringLiteral("mnu_dbopen"),
               [&db] { db.openDatabase(); });
    addCommand(m, QStringLiteral("Edit the Current Frequency Database"), QStringLiteral("mnu_dbedit"),
               [&db] { db.editDatabase(); });

    QMenu *search = addSubmenu(m, QStringLiteral("Search"), QStringLiteral("mnu_search"));
    addCommand(search, QStringLiteral("Show Entire Database"), QStringLiteral("mnu_all"),
               [&db] { db.showAll(); });
    QMenu *presets = addSubmenu(search, QStringLiteral("Preset Searches"), QStringLiteral("mnu_presets"));
    addCommand(presets, QStringLiteral("Police"), QStringLiteral("mnu_Police"),
               [&db] { db.presetSearch(FrequencyDatabase::Preset::Police); });
    addCommand(presets, QStringLiteral("Fire"), QStringLiteral("mnu_fire"),
               [&db] { db.presetSearch(FrequencyDatabase::Preset::Fire); });
    addCommand(presets, QStringLiteral("Emergency Medical"), QStringLiteral("mnu_med"),
               [&db] { db.presetSearch(FrequencyDatabase::Preset::EmergencyMedical); });
    // All four field searches share the one SearchByName dialog; they differ only in the field
    // they store before showing it.
    const struct
    {
        const char *caption, *name, *field;
    } byField[] = {
        {"By DBA_Name", "mnu_searchbyname", "DBA_Name"},
        {"By State", "mnu_ByState", "State"},
        {"By City", "mnu_ByCity", "City"},
        {"By County", "mnu_ByCounty", "County"},
    };
    for (const auto &f : byField) {
        const QString field = QString::fromLatin1(f.field);
        // The field is stored in the shared stores before the dialog is shown or raised, so the
        // dialog opens on the field of the command chosen.
        addCommand(search, QString::fromLatin1(f.caption), QString::fromLatin1(f.name), [this, field] {
            m_program.stores().SearchField = field;
            showSearch<SearchByName>(m_byName);
        });
    }
    addCommand(search, QStringLiteral("By Frequency"), QStringLiteral("mnu_byfreq"),
               [this] { showSearch<SearchByFreq>(m_byFreq); });
    addCommand(search, QStringLiteral("By Radio Service"), QStringLiteral("mnu_other"),
               [this] { showSearch<OtherService>(m_byService); });
    addCommand(search, QStringLiteral("Near a Location"), QStringLiteral("mnu_near"),
               [this] { showSearch<SearchNear>(m_byPlace); });

    QMenu *sort = addSubmenu(m, QStringLiteral("Sort"), QStringLiteral("mnu_sort"));
    // "Unsorted" shows the whole database again, the same call as "Show Entire Database".
    addCommand(sort, QStringLiteral("Unsorted"), QStringLiteral("mnu_NoSort"), [&db] { db.showAll(); });
    // Each entry gives a menu caption, an object name and the database field handed to sortBy.
    const struct
    {
        const char *caption, *name, *field;
    } sorts[] = {
        {"By DBA_Name", "mnu_SortByName", "DBA_Name"},
        {"By State", "mnu_SortByState", "State"},
        {"By City", "mnu_SortByCity", "City"},
        {"By County", "mnu_SortByCounty", "County"},
        {"By Frequency", "mnu_SortByFreq", "Frequency"},
        {"By Radio Service", "mnu_SortByService", "Radio_Stat"},
    };
    for (const auto &s : sorts) {
        const QString field = QString::fromLatin1(s.field);
        addCommand(sort, QString::fromLatin1(s.caption), QString::fromLatin1(s.name),
                   [&db, field] { db.sortBy(field); });
    }

    QMenu *special = addSubmenu(m, QStringLiteral("Special Functions"), QStringLiteral("mnu_dbspecial"));
    // The maintenance commands keep no state between runs.
    addCommand(special, QStringLiteral("Remove Duplicates"), QStringLiteral("mnu_remove"), [&program] {
        DatabaseMaintenance(program.stores(), program.window, program.preferences(), program.prompts(),
                            program.run())
            .RemoveDuplicates();
    });
    addCommand(special, QStringLiteral("Remove Leading Zeroes"), QStringLiteral("mnu_zeroes"), [&program] {
        DatabaseMaintenance(program.stores(), program.window, program.preferences(), program.prompts(),
                            program.run())
            .RemoveLeadingZeroes();
    });
    m->addSeparator();

    QMenu *import = addSubmenu(m, QStringLiteral("Import"), QStringLiteral("mnu_import"));
    using Entry = DatabaseImport::Entry;
    // One importer is shared by the four fixed-format entries and the Grove entry; each lambda
    // holds a copy of the shared pointer, which keeps it alive as long as any of those actions.
    const auto importer = std::make_shared<DatabaseImport>(
        program.stores(), program.window, program.profile(), program.preferences(), program.options(),
        program.prompts(), program.run());
    addCommand(
        import, QStringLiteral("Probe"), QStringLiteral("mnu_ImportProbe"),
        [importer] { importer->importEntry(Entry::Probe); }, QStringLiteral("Import of %1 Records"));
    addCommand(
        import, QStringLiteral("Percon"), QStringLiteral("mnu_ImportPercon"),
        [importer] { importer->importEntry(Entry::Percon); }, QStringLiteral("Import of %1 Records"));
    addCommand(
        import, QStringLiteral("FRS"), QStringLiteral("mnu_ImportFRS"),
        [importer] { importer->importEntry(Entry::Frs); }, QStringLiteral("Import of %1 Records"));
    addCommand(
        import, QStringLiteral("ScannerBase"), QStringLiteral("mnu_ImportScannerBase"),
        [importer] { importer->importEntry(Entry::ScannerBase); }, QStringLiteral("Import of %1 Records"));
    addCommand(
        import, QStringLiteral("CSV File"), QStringLiteral("mnu_ImportCsv"),
        [&program] {
            // CSV import is a separate class, made anew on each click like the maintenance
            // commands.
            CsvImport(program.stores(), program.window, program.profile(), program.preferences(),
                      program.options(), program.prompts(), program.run())
                .importEntry();
        },
        QStringLiteral("Import of %1 Records"));
    QMenu *grove = addSubmenu(import, QStringLiteral("Grove"), QStringLiteral("mnu_Grove"));
    addCommand(grove, QStringLiteral("Help"), QStringLiteral("mnu_GroveHelp"), [bar] {
        // The help window is a local dialog, run modally over the menu bar's window and destroyed
        // when closed.
        GroveHelpWindow help(bar->window());
        help.exec();
    });
    addCommand(
        grove, QStringLiteral("Import Grove"), QStringLiteral("mnu_ImportGrove"),
        [importer] { importer->importEntry(Entry::Grove); }, QStringLiteral("Import of %1 Records"));
    addCommand(m, QStringLiteral("Export to CSV"), QStringLiteral("mnu_ExportCsv"), [&program] {
        DatabaseCsvExport(program.stores(), program.window, program.prompts(), program.run()).exportEntry();
    });
    m->addSeparator();

    addCommand(m, QStringLiteral("Load Current Database on Startup"), QStringLiteral("mnu_dbsave"),
               [&db, &program] {
                   // The database is given a callback that saves the active profile, so making the
                   // current database the startup one is written through the profile.
                   db.setDefaultDatabase([&program] { return ActiveProfile(program).SaveProfile(); });
               });
}

// Defined here, where FrequencyDatabase is a complete type, so the unique_ptr can delete it.
DatabaseMenu::~DatabaseMenu() = default;

// The QPointer turns null once its dialog is destroyed, so a closed dialog is recreated on the
// next command and an open one is only brought forward. The static_cast takes this controller's
// parent to be the QMenuBar, whose window parents the dialog.
template <typename Dialog> void DatabaseMenu::showSearch(QPointer<SearchDialog> &open)
{
    if (!open) {
        open = new Dialog(m_program, m_openTransferOptions, static_cast<QMenuBar *>(parent())->window());
    }
    open->bringForward();
}
