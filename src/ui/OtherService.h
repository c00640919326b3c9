#pragma once

#include "store/ServiceSearch.h"
#include "ui/SearchDialog.h"

#include <functional>

class QTableView;
class ServiceCodeTableModel;

// "Service Codes": the radio service list and a search by the selected code.
class OtherService : public SearchDialog
{
    Q_OBJECT
public:
    OtherService(Program &program, std::function<void()> transferRecords, QWidget *mainWindow);

protected:
    StationSearch &model() override { return m_search; }

private:
    ServiceSearch m_search;
    ServiceCodeTableModel *m_model;
    QTableView *m_grid;
};
