/*
 * Adds the Manual menu, whose Full Key Pad entry builds the keypad window once and shows it on
 * every choice.
 */
#include "ui/ManualMenu.h"

#include "ui/ControlPanelWindow.h"

#include <QMenu>
#include <QMenuBar>

ManualMenu::ManualMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Manual"), QStringLiteral("mnu_manual"))
{
    addCommand(menu(), QStringLiteral("Full Key Pad"), QStringLiteral("mnu_keypad"), [this, bar] {
        // Built once and kept; it renders the panel start-up read.
        if (!m_panel)
            m_panel = new ControlPanelWindow(m_program, bar->window());
        m_panel->showPanel();
    });
}

// Null before the first choice or after the window is destroyed.
ControlPanelWindow *ManualMenu::panel() const
{
    return m_panel;
}
