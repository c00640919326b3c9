#include "ui/TransferMenu.h"

#include <QMenu>

TransferMenu::TransferMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Transfer"), QStringLiteral("mnu_transfer"))
{
    // The downloads come with their own issue.
    addPending(menu(), QStringLiteral("Selected Channel to Scanner"), QStringLiteral("mnu_selchan"));
    addPending(menu(), QStringLiteral("Selected Bank to Scanner"), QStringLiteral("mnu_selbank"));
    addPending(menu(), QStringLiteral("All Banks to Scanner"), QStringLiteral("mnu_allbanks"));
}
