#pragma once

#include <QTableView>

// The channel-map grid (ChannelMap): takes station rows dropped from the
// database grid; the row under the pointer follows the drag.
class ChannelGridView : public QTableView
{
    Q_OBJECT
public:
    explicit ChannelGridView(QWidget *parent = nullptr);

Q_SIGNALS:
    void arrowKeyPressed();
    // A right click on shown row `row`; none below the last row.
    void rightClicked(int row);
    // row: the shown row under the drop point, -1 for none.
    void stationDropped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
