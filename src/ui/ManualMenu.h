#pragma once

#include "ui/MenuController.h"

#include <QPointer>

class ControlPanelWindow;

// "Manual": the on-screen keypad.
class ManualMenu : public MenuController
{
    Q_OBJECT
public:
    ManualMenu(Program &program, QMenuBar *bar);

    // The panel window once "Full Key Pad" has shown it.
    ControlPanelWindow *panel() const;

private:
    QPointer<ControlPanelWindow> m_panel;
};
