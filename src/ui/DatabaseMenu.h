#pragma once

#include "ui/MenuController.h"

#include <QPointer>
#include <memory>

class FrequencyDatabase;
class SearchDialog;

// "DataBase": the frequency database commands.
class DatabaseMenu : public MenuController
{
    Q_OBJECT
public:
    DatabaseMenu(Program &program, QMenuBar *bar);
    ~DatabaseMenu() override;

private:
    // Shows the search dialog kept in `open`, making it first when none is open.
    template <typename Dialog> void showSearch(QPointer<SearchDialog> &open);

    std::unique_ptr<FrequencyDatabase> m_database;
    QPointer<SearchDialog> m_byFreq;
    QPointer<SearchDialog> m_byName;
    QPointer<SearchDialog> m_byService;
};
