#pragma once

#include "ui/MenuController.h"

// "Limit Search": the scanner's search ranges.
class LimitSearchMenu : public MenuController
{
    Q_OBJECT
public:
    LimitSearchMenu(Program &program, QMenuBar *bar);
};
