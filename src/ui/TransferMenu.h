#pragma once

#include "ui/MenuController.h"

#include <functional>

// "Transfer": downloads to the scanner.
class TransferMenu : public MenuController
{
    Q_OBJECT
public:
    // focusChannelGrid gives the channel grid the focus, so that Esc reaches
    // the window while a bank download runs.
    TransferMenu(Program &program, QMenuBar *bar, std::function<void()> focusChannelGrid);
};
