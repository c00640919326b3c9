#pragma once

#include "store/FrequencySearch.h"
#include "ui/SearchDialog.h"

#include <array>
#include <functional>

class QButtonGroup;
class QLineEdit;

// "Search By Frequency": the option buttons and the boxes InBox1 to InBox5.
class SearchByFreq : public SearchDialog
{
    Q_OBJECT
public:
    SearchByFreq(Program &program, std::function<void()> transferRecords, QWidget *mainWindow);
    void bringForward() override;

protected:
    StationSearch &model() override { return m_search; }
    void render() override;

private:
    FrequencySearch m_search;
    QButtonGroup *m_options;
    std::array<QLineEdit *, FrequencySearch::boxCount> m_boxes{};
};
