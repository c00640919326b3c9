#pragma once

#include <QTableView>

// The frequency database grid (FrequencyDbase): station rows are dragged
// from here to the channel grid; keys are reported to the window.
class StationGridView : public QTableView
{
    Q_OBJECT
public:
    explicit StationGridView(QWidget *parent = nullptr);

Q_SIGNALS:
    void arrowKeyPressed();
    // A right click on shown row `row`; none below the last row.
    void rightClicked(int row);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
