#pragma once

#include "ui/MenuController.h"

class QAction;

// "Edit": Undo and Redo of the last steps, captioned with what they undo or
// redo, disabled when there is nothing to undo or redo and while a long
// command holds the window.
class EditMenu : public MenuController
{
    Q_OBJECT
public:
    EditMenu(Program &program, QMenuBar *bar);

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

private:
    void render();

    QAction *m_undo;
    QAction *m_redo;
};
