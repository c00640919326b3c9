#pragma once

#include "store/NearSearch.h"
#include "ui/SearchDialog.h"

#include <functional>

class NearPlotView;
class QComboBox;
class QLineEdit;

// "Search Near a Location": the boxes Latitude, Longitude and Radius with its
// unit, and the plot of the stations found around the location.
class SearchNear : public SearchDialog
{
    Q_OBJECT
public:
    SearchNear(Program &program, std::function<void()> transferRecords, QWidget *mainWindow);

protected:
    StationSearch &model() override { return m_search; }
    void render() override;

private:
    void renderPlot();

    NearSearch m_search;
    QLineEdit *m_latitude;
    QLineEdit *m_longitude;
    QLineEdit *m_radius;
    QComboBox *m_unit;
    NearPlotView *m_plot;
};
