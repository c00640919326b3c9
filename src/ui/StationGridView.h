#pragma once

#include "ui/GridView.h"

// The frequency database grid (FrequencyDbase): station rows are dragged
// from here to the channel grid; keys are reported to the window.
class StationGridView : public GridView
{
    Q_OBJECT
public:
    explicit StationGridView(QWidget *parent = nullptr);

Q_SIGNALS:
    void arrowKeyPressed();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
