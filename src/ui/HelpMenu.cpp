/*
 * Builds the Help menu on MenuController: Reset Interface resets the key-matrix interface while a
 * CommandLock is held, two named blank entries follow, and Exit closes the window passed in.
 */
#include "ui/HelpMenu.h"

#include "app/Program.h"
#include "keypad/KeyMatrixDriver.h"
#include "store/CommandLock.h"

#include <QMenu>
#include <QWidget>

HelpMenu::HelpMenu(Program &program, QMenuBar *bar, QWidget *window)
    : MenuController(program, bar, QStringLiteral("Help"), QStringLiteral("mnu_help"))
{
    QMenu *m = menu();
    addCommand(m, QStringLiteral("Reset Interface"), QStringLiteral("mnu_reset"), [this] {
        // Events run after every serial byte: nothing else may start meanwhile.
        const CommandLock lock(m_program.window, m_program.prompts());
        // A new driver is built for each click from the current profile, devices and run state,
        // and is discarded once ResetInterface returns.
        KeyMatrixDriver(m_program.profile(), m_program.devices(), m_program.run()).ResetInterface();
    });
    // Two entries without captions that do nothing.
    m->addAction(QString())->setObjectName(QStringLiteral("mnu_blank1"));
    m->addAction(QString())->setObjectName(QStringLiteral("mnu_blank2"));
    QAction *exit = m->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    // Exit only asks the window to close, so the window's own close handling decides what happens
    // to a running command.
    connect(exit, &QAction::triggered, window, &QWidget::close);
}
