#pragma once

#include "ui/MenuController.h"

class QWidget;

// "Help": reset of the interface and the end of the program.
class HelpMenu : public MenuController
{
    Q_OBJECT
public:
    // Exit closes window, which ends the program.
    HelpMenu(Program &program, QMenuBar *bar, QWidget *window);
};
