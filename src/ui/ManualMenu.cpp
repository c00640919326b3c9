#include "ui/ManualMenu.h"

#include <QMenu>

ManualMenu::ManualMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Manual"), QStringLiteral("mnu_manual"))
{
    addPending(menu(), QStringLiteral("Full Key Pad"), QStringLiteral("mnu_keypad"));
}
