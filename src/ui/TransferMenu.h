#pragma once

#include "ui/MenuController.h"

// "Transfer": downloads to the scanner.
class TransferMenu : public MenuController
{
    Q_OBJECT
public:
    TransferMenu(Program &program, QMenuBar *bar);
};
