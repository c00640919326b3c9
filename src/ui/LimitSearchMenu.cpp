#include "ui/LimitSearchMenu.h"

#include "ui/SearchRangesDialog.h"

#include <QMenu>
#include <QMenuBar>

LimitSearchMenu::LimitSearchMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Limit Search"), QStringLiteral("mnu_limitsearch"))
{
    addCommand(menu(), QStringLiteral("Set Search Ranges"), QStringLiteral("mnu_ranges"),
               [this, bar] { SearchRangesDialog::exec(m_program, bar->window()); });
}
