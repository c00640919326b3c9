/*
 * Builds the Settings menu and binds each entry to a program action. Scanner selection and
 * creation go through a ScannerConfiguration that is given a callback for opening the key setup
 * editor. The other entries open modal dialogs or call option functions. The scanner submenu is
 * filled later by showModels, which keeps the last list shown, so repeated calls with the same
 * models change nothing.
 */
#include "ui/SettingsMenu.h"

#include "app/DefaultOptions.h"
#include "app/Program.h"
#include "app/ScannerConfiguration.h"
#include "ui/ControlPanelWindow.h"
#include "ui/DefaultDirectoriesDialog.h"
#include "ui/DragDropOptionsDialog.h"
#include "ui/KeySetupDialog.h"

#include <QMenu>
#include <QMenuBar>

SettingsMenu::SettingsMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Settings"), QStringLiteral("mnu_settings")), m_bar(bar)
{
    QMenu *m = menu();
    m_scanners = addSubmenu(m, QStringLiteral("Select Active Scanner"), QStringLiteral("mnu_selectscanner"));
    // The lambdas call m_bar->window() only when clicked, so each dialog is parented to whatever
    // window holds the bar at that moment.
    addCommand(m, QStringLiteral("Configure Active Scanner"), QStringLiteral("mnu_configure"),
               [this] { openKeySetupEditor(m_program, m_bar->window()); });
    addCommand(m, QStringLiteral("Create New Scanner"), QStringLiteral("mnu_newscanner"),
               [this] { create(); });
    m->addSeparator();
    addCommand(m, QStringLiteral("Drag-Drop Options"), QStringLiteral("mnu_dragdrop"), [this] {
        DragDropOptionsDialog dialog(m_program, m_bar->window());
        dialog.exec();
    });
    addCommand(m, QStringLiteral("Set Default Directories"), QStringLiteral("mnu_directories"), [this] {
        DefaultDirectoriesDialog dialog(m_program, m_bar->window());
        dialog.exec();
    });
    QMenu *size = addSubmenu(m, QStringLiteral("Screen Size"), QStringLiteral("mnu_screensize"));
    addCommand(size, QStringLiteral("640 X 480"), QStringLiteral("mnu_640"),
               [this] { SetScreenSize(m_program, 1); });
    addCommand(size, QStringLiteral("800 X 600"), QStringLiteral("mnu_800"),
               [this] { SetScreenSize(m_program, 3); });
    m->addSeparator();
    addCommand(m, QStringLiteral("Save As Default Options"), QStringLiteral("mnu_saveoptions"),
               [this] { SaveAsDefaultOptions(m_program); });

    // A switch unloads the control panel: its window goes with it.
    connect(&m_program.controlPanel, &ControlPanelModel::unloaded, this, [this] {
        // findChild searches every descendant of the window; if no ControlPanelWindow exists,
        // nothing happens.
        if (auto *panel = m_bar->window()->findChild<ControlPanelWindow *>())
            panel->hide();
    });
}

void SettingsMenu::showModels(const QStringList &models)
{
    if (models == m_shown)
        return;
    m_shown = models;
    // The entry that asked for the rebuild may still be running its command.
    for (QAction *old : m_scanners->actions()) {
        m_scanners->removeAction(old);
        old->deleteLater();
    }
    // Object names follow position, not model: the first model gets mnu_scanner0 and the second
    // mnu_scanner1, so a name belongs to a slot in the list.
    for (int i = 0; i < models.size(); ++i) {
        // Copied, so each lambda keeps its own model name after the loop and the list are gone.
        const QString model = models[i];
        addCommand(m_scanners, model, QStringLiteral("mnu_scanner%1").arg(i),
                   [this, model] { switchTo(model); });
    }
}

void SettingsMenu::switchTo(const QString &model)
{
    ScannerConfiguration configuration(m_program);
    // The switch calls this when it offers the key setup editor, for example for a damaged
    // profile; the editor then opens modal over the bar's window.
    configuration.openKeySetupEditor = [this] { openKeySetupEditor(m_program, m_bar->window()); };
    configuration.SwitchConfiguration(model);
}

void SettingsMenu::create()
{
    ScannerConfiguration configuration(m_program);
    configuration.openKeySetupEditor = [this] { openKeySetupEditor(m_program, m_bar->window()); };
    configuration.CreateConfiguration();
}

void SettingsMenu::openKeySetupEditor(Program &program, QWidget *parent)
{
    KeySetupDialog dialog(program, parent);
    dialog.exec();
}
