#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Program;
class QAction;
class QMenu;
class QMenuBar;

// One menu of the main window's menu bar: builds its entries and forwards
// each to its command. The window renders whatever the command changed.
class MenuController : public QObject
{
    Q_OBJECT
public:
    MenuController(Program &program, QMenuBar *bar, const QString &caption, const QString &name);
    QMenu *menu() const { return m_menu; }

protected:
    // An entry that runs a command. What the command changes is one step to
    // undo, named `step` ("%1" for the records changed), or after the entry.
    QAction *addCommand(QMenu *menu, const QString &caption, const QString &name,
                        std::function<void()> command, const QString &step = {});
    // An entry whose command is not built yet: present and disabled.
    QAction *addPending(QMenu *menu, const QString &caption, const QString &name);
    QMenu *addSubmenu(QMenu *menu, const QString &caption, const QString &name);

    Program &m_program;
    QMenu *m_menu;
};
