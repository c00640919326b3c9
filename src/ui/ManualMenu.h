#pragma once

#include "ui/MenuController.h"

// "Manual": the on-screen keypad.
class ManualMenu : public MenuController
{
    Q_OBJECT
public:
    ManualMenu(Program &program, QMenuBar *bar);
};
