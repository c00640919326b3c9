#pragma once

#include "ui/MenuController.h"

#include <memory>

class FrequencyDatabase;

// "DataBase": the frequency database commands.
class DatabaseMenu : public MenuController
{
    Q_OBJECT
public:
    DatabaseMenu(Program &program, QMenuBar *bar);
    ~DatabaseMenu() override;

private:
    std::unique_ptr<FrequencyDatabase> m_database;
};
