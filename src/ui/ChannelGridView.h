#pragma once

#include "ui/GridView.h"

// The channel-map grid (ChannelMap): takes station rows dropped from the
// database grid; the row under the pointer follows the drag.
class ChannelGridView : public GridView
{
    Q_OBJECT
public:
    explicit ChannelGridView(QWidget *parent = nullptr);

Q_SIGNALS:
    void arrowKeyPressed();
    // row: the shown row under the drop point, -1 for none.
    void stationDropped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
