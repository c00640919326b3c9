/*
 * Builds the Edit menu's Undo and Redo over the program's UndoHistory. Both actions are
 * re-rendered whenever the history, the main window model, the frequency database or the channel
 * map changes. Each render recaptions them from the history and enables them only when a step
 * exists and commands are not locked.
 */
#include "ui/EditMenu.h"

#include "app/Program.h"

#include <QAction>
#include <QMenu>

EditMenu::EditMenu(Program &program, QMenuBar *bar)
    : MenuController(program, bar, QStringLiteral("Edit"), QStringLiteral("mnu_edit"))
{
    UndoHistory &history = program.history;
    m_undo = addCommand(menu(), QStringLiteral("Undo"), QStringLiteral("mnu_undo"),
                        [&history] { history.undo(); });
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = addCommand(menu(), QStringLiteral("Redo"), QStringLiteral("mnu_redo"),
                        [&history] { history.redo(); });
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(&history, &UndoHistory::changed, this, &EditMenu::render);
    connect(&program.window, &MainWindowModel::changed, this, &EditMenu::render);
    // A file opened or switched decides which steps can be undone.
    connect(&program.stores(), &Stores::frequencyDatabaseChanged, this, &EditMenu::render);
    connect(&program.stores(), &Stores::channelMapChanged, this, &EditMenu::render);
    render();
}

void EditMenu::render()
{
    const UndoHistory &history = m_program.history;
    const bool locked = m_program.window.commandsLocked;
    m_undo->setText(history.undoText());
    m_redo->setText(history.redoText());
    // A locked window disables both actions even when the history has a step to undo or redo.
    m_undo->setEnabled(!locked && history.canUndo());
    m_redo->setEnabled(!locked && history.canRedo());
}
