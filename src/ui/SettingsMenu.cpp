#include "ui/SettingsMenu.h"

#include "ui/KeySetupDialog.h"

#include <QMenu>
#include <QMenuBar>

SettingsMenu::SettingsMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Settings"), QStringLiteral("mnu_settings"))
{
    QMenu *m = menu();
    m_scanners = addSubmenu(m, QStringLiteral("Select Active Scanner"), QStringLiteral("mnu_selectscanner"));
    addCommand(m, QStringLiteral("Configure Active Scanner"), QStringLiteral("mnu_configure"),
               [this, bar] { openKeySetupEditor(m_program, bar->window()); });
    addPending(m, QStringLiteral("Create New Scanner"), QStringLiteral("mnu_newscanner"));
    m->addSeparator();
    addPending(m, QStringLiteral("Drag-Drop Options"), QStringLiteral("mnu_dragdrop"));
    addPending(m, QStringLiteral("Set Default Directories"), QStringLiteral("mnu_directories"));
    QMenu *size = addSubmenu(m, QStringLiteral("Screen Size"), QStringLiteral("mnu_screensize"));
    addPending(size, QStringLiteral("640 X 480"), QStringLiteral("mnu_640"));
    addPending(size, QStringLiteral("800 X 600"), QStringLiteral("mnu_800"));
    m->addSeparator();
    addPending(m, QStringLiteral("Save As Default Options"), QStringLiteral("mnu_saveoptions"));
}

void SettingsMenu::showModels(const QStringList &models)
{
    if (models == m_shown)
        return;
    m_shown = models;
    m_scanners->clear();
    // Switching the model comes with the configuration commands.
    for (int i = 0; i < models.size(); ++i)
        addPending(m_scanners, models[i], QStringLiteral("mnu_scanner%1").arg(i));
}

void SettingsMenu::openKeySetupEditor(Program &program, QWidget *parent)
{
    KeySetupDialog dialog(program, parent);
    dialog.exec();
}
