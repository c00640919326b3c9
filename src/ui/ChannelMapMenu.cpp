/*
 * Builds the "Channel Map" menu. Each entry is registered through addCommand with a caption, an
 * object name and an action, and the probe-import and clear entries pass one more caption: "Import
 * of a Probe Channel Map" or the clear submenu's own caption. The ChannelMap, SavedBanks and
 * DatabaseMaintenance objects are created once and owned by the menu, so their actions reuse them
 * on every click. The CSV import and export objects are built anew for each click. The transfer
 * entry runs the callback the caller supplies.
 */
#include "ui/ChannelMapMenu.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "import/ChannelMapCsvExport.h"
#include "import/ChannelMapCsvImport.h"
#include "import/ProbeMapImport.h"
#include "profile/ProfileFile.h"
#include "store/ChannelMap.h"
#include "store/DatabaseMaintenance.h"
#include "store/SavedBanks.h"
#include "ui/ChannelMapPrintPreview.h"

#include <QMenu>
#include <QMenuBar>

ChannelMapMenu::ChannelMapMenu(Program &program, QMenuBar *bar, std::function<void()> openTransferOptions)
    : MenuController(program, bar, QStringLiteral("Channel Map"), QStringLiteral("mnu_channelmap")),
      m_map(std::make_unique<ChannelMap>(program.stores(), program.window, program.profile(),
                                         program.preferences(), program.options(), program.prompts(),
                                         program.run())),
      m_banks(std::make_unique<SavedBanks>(program.stores(), program.window, program.profile(),
                                           program.preferences(), program.options(), program.prompts(),
                                           program.run())),
      m_maintenance(std::make_unique<DatabaseMaintenance>(
          program.stores(), program.window, program.preferences(), program.prompts(), program.run()))
{
    // The actions capture these references, so they reach the heap objects, which live as long as
    // the menu.
    ChannelMap &map = *m_map;
    SavedBanks &banks = *m_banks;
    DatabaseMaintenance &maintenance = *m_maintenance;
    QMenu *m = menu();
    addCommand(m, QStringLiteral("Create a New Channel Map"), QStringLiteral("mnu_sunew"),
               [&map] { map.createMap(); });
    addCommand(m, QStringLiteral("Open a Channel Map"), QStringLiteral("mnu_suopen"),
               [&map] { map.openMap(); });
    QMenu *probe =
        addSubmenu(m, QStringLiteral("Import a Probe Channel Map"), QStringLiteral("mnu_ProbeMap"));
    // Both probe entries share one importer. Each lambda holds a shared_ptr copy, which keeps the
    // importer alive.
    const auto probeImport = std::make_shared<ProbeMapImport>(
        program.stores(), program.window, program.profile(), program.preferences(), program.options(),
        program.prompts(), program.run());
    // The import fills the map bank by bank.
    const QString probeStep = QStringLiteral("Import of a Probe Channel Map");
    addCommand(
        probe, QStringLiteral("Unsorted"), QStringLiteral("mnu_ProbeUnsorted"),
        [this, probeImport] {
            // The import runs only when requireBanks() returns true; otherwise the click does
            // nothing.
            if (m_program.window.requireBanks())
                probeImport->ImportProbe2Map(false);
        },
        probeStep);
    addCommand(
        probe, QStringLiteral("Sort Banks by Frequency"), QStringLiteral("mnu_ProbeSorted"),
        [this, probeImport] {
            if (m_program.window.requireBanks())
                probeImport->ImportProbe2Map(true);
        },
        probeStep);
    addCommand(m, QStringLiteral("Import from CSV"), QStringLiteral("mnu_MapImportCsv"), [&program] {
        ChannelMapCsvImport(program.stores(), program.window, program.profile(), program.preferences(),
                            program.options(), program.prompts(), program.run())
            .importEntry();
    });
    addCommand(m, QStringLiteral("Export to CSV"), QStringLiteral("mnu_MapExportCsv"), [&program] {
        ChannelMapCsvExport(program.stores(), program.window, program.profile(), program.prompts())
            .exportEntry();
    });
    m->addSeparator();
    addCommand(m, QStringLiteral("Save the Current Bank"), QStringLiteral("mnu_SaveBank"),
               [&banks] { banks.saveBank(); });
    addCommand(m, QStringLiteral("Load a Saved Bank to the Current Bank"), QStringLiteral("mnu_LoadBank"),
               [&banks] { banks.loadBank(); });
    m->addSeparator();
    addCommand(m, QStringLiteral("Copy the Current Bank to Clipboard"), QStringLiteral("mnu_CopyBank"),
               [&banks] { banks.copyBank(); });
    addCommand(m, QStringLiteral("Paste Bank from Clipboard"), QStringLiteral("mnu_PasteBank"),
               [&banks] { banks.pasteBank(); });
    m->addSeparator();

    QMenu *clear = addSubmenu(m, QStringLiteral("Clear Channel Map"), QStringLiteral("mnu_ClearMap"));
    // One row for each clear command: the submenu caption, its object name, the object names of
    // its "Empty" and "Skip" entries, and the ChannelMap member to call.
    const struct
    {
        const char *caption, *name, *empty, *skip;
        bool (ChannelMap::*command)(int);
    } clears[] = {
        {"Clear Current Bank", "mnu_clrbank", "mnu_Empty1", "mnu_skip1", &ChannelMap::ClearBank},
        {"Clear to End Of Current Bank", "mnu_ToEnd", "mnu_Empty2", "mnu_Skip2", &ChannelMap::ClearMap2End},
        {"Clear Entire Map", "mnu_ClearEntireMap", "mnu_Empty3", "mnu_Skip3", &ChannelMap::ClearEntireMap},
    };
    for (const auto &c : clears) {
        QMenu *sub = addSubmenu(clear, QString::fromLatin1(c.caption), QString::fromLatin1(c.name));
        // The member pointer is copied so the lambda holds the value, not a reference into the
        // loop's row.
        const auto command = c.command;
        // Argument 1 is "Empty" and 2 is "Skip"; e.g. Clear Entire Map > Clear to "Skip" calls
        // ClearEntireMap(2). The returned bool is dropped.
        addCommand(
            sub, QStringLiteral("Clear to \"Empty\""), QString::fromLatin1(c.empty),
            [&map, command] { (map.*command)(1); }, QString::fromLatin1(c.caption));
        addCommand(
            sub, QStringLiteral("Clear to \"Skip\""), QString::fromLatin1(c.skip),
            [&map, command] { (map.*command)(2); }, QString::fromLatin1(c.caption));
    }
    QMenu *special = addSubmenu(m, QStringLiteral("Special Functions"), QStringLiteral("mnu_mapspecial"));
    addCommand(special, QStringLiteral("Remove Leading Zeroes"), QStringLiteral("mnu_rlz"),
               [&maintenance] { maintenance.RemoveMapLeadingZeroes(); });
    addCommand(m, QStringLiteral("Transfer From Frequency Database to Channel Map"),
               QStringLiteral("mnu_TransferDialog"), std::move(openTransferOptions));
    m->addSeparator();
    QMenu *print = addSubmenu(m, QStringLiteral("Print"), QStringLiteral("mnu_print"));
    // The preview dialog takes the menu bar's top-level window as its parent.
    addCommand(print, QStringLiteral("Current Bank"), QStringLiteral("mnu_PrintBank"), [this, bar] {
        if (m_program.window.requireBanks())
            ChannelMapPrintPreview::exec(m_program, ChannelMapPrint::Scope::CurrentBank, bar->window());
    });
    addCommand(print, QStringLiteral("All Banks"), QStringLiteral("mnu_PrintAll"), [this, bar] {
        if (m_program.window.requireBanks())
            ChannelMapPrintPreview::exec(m_program, ChannelMapPrint::Scope::AllBanks, bar->window());
    });
    m->addSeparator();
    // setDefaultMap is handed a callback that saves the active profile; ChannelMap decides when it
    // runs.
    addCommand(
        m, QStringLiteral("Load Current Channel Map on Startup"), QStringLiteral("mnu_DefaultFile"),
        [&map, &program] { map.setDefaultMap([&program] { return ActiveProfile(program).SaveProfile(); }); });
}

// Defined here, where the three owned types are complete, because unique_ptr needs that to delete
// them.
ChannelMapMenu::~ChannelMapMenu() = default;
