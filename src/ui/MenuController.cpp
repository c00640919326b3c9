#include "ui/MenuController.h"

#include "app/Program.h"

#include <QMenu>
#include <QMenuBar>

MenuController::MenuController(Program &program, QMenuBar *bar, const QString &caption, const QString &name)
    : QObject(bar), m_program(program), m_menu(bar->addMenu(caption))
{
    m_menu->setObjectName(name);
}

QAction *MenuController::addCommand(QMenu *menu, const QString &caption, const QString &name,
                                    std::function<void()> command, const QString &step)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this,
            [this, step = step.isEmpty() ? caption : step, command = std::move(command)] {
                // A long command lets events run; nothing may start beside it, even
                // through a shortcut while the menu bar is disabled.
                if (m_program.window.commandsLocked)
                    return;
                command();
                // What the command changed is one step to undo, named after it.
                m_program.history.finishStep(step);
                m_program.window.notify();
            });
    return action;
}

QAction *MenuController::addPending(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setEnabled(false);
    return action;
}

QMenu *MenuController::addSubmenu(QMenu *menu, const QString &caption, const QString &name)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(name);
    return sub;
}
