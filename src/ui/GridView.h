#pragma once

#include <QTableView>

// What both grids of the main window share: a right click on a shown row is
// reported, never taken as a selection.
class GridView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

Q_SIGNALS:
    // A right click on shown row `row`; none below the last row.
    void rightClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
