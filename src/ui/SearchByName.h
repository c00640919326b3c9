#pragma once

#include "store/NameSearch.h"
#include "ui/SearchDialog.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;

// "SEARCH": one text field of the stations (SearchField), four options and
// the box SearchString.
class SearchByName : public SearchDialog
{
    Q_OBJECT
public:
    SearchByName(Program &program, std::function<void()> transferRecords, QWidget *mainWindow);
    // Brought forward by another field's menu entry: captions follow SearchField.
    void bringForward() override;

protected:
    StationSearch &model() override { return m_search; }
    void render() override;
    void afterSearch() override;

private:
    NameSearch m_search;
    QGroupBox *m_frame;
    QLineEdit *m_text;
    QButtonGroup *m_options;
};
