#pragma once

#include "ui/MenuController.h"

#include <QPointer>
#include <functional>
#include <memory>

class FrequencyDatabase;
class SearchDialog;

// "DataBase": the frequency database commands.
class DatabaseMenu : public MenuController
{
    Q_OBJECT
public:
    // The search dialogs' "Transfer" opens the transfer options through `openTransferOptions`.
    DatabaseMenu(Program &program, QMenuBar *bar, std::function<void()> openTransferOptions);
    ~DatabaseMenu() override;

private:
    // Shows the search dialog kept in `open`, making it first when none is open.
    template <typename Dialog> void showSearch(QPointer<SearchDialog> &open);

    std::unique_ptr<FrequencyDatabase> m_database;
    std::function<void()> m_openTransferOptions;
    QPointer<SearchDialog> m_byFreq;
    QPointer<SearchDialog> m_byName;
    QPointer<SearchDialog> m_byService;
    QPointer<SearchDialog> m_byPlace;
};
