#include "ui/LimitSearchMenu.h"

#include <QMenu>

LimitSearchMenu::LimitSearchMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Limit Search"), QStringLiteral("mnu_limitsearch"))
{
    addPending(menu(), QStringLiteral("Set Search Ranges"), QStringLiteral("mnu_ranges"));
}
