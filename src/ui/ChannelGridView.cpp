/*
 * A channel-map table view that takes only drops whose MIME data StationTableModel::draggedRow
 * reads as a row (0 or more). During the drag it moves the current index to the row under the
 * pointer, and on a drop it emits stationDropped with that row. The Up and Down keys also emit
 * arrowKeyPressed.
 */
#include "ui/ChannelGridView.h"

#include "store/StationTableModel.h"

#include <QDropEvent>
#include <QKeyEvent>

ChannelGridView::ChannelGridView(QWidget *parent) : GridView(parent)
{
    setObjectName(QStringLiteral("ChannelMap"));
    setToolTip(QStringLiteral("Right click for additional information"));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

void ChannelGridView::keyPressEvent(QKeyEvent *event)
{
    // The signal is emitted before the base view handles the key.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        Q_EMIT arrowKeyPressed();
    QTableView::keyPressEvent(event);
}

void ChannelGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (StationTableModel::draggedRow(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ChannelGridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (StationTableModel::draggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    // The target row is marked while the drag passes over it.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0 && model())
        setCurrentIndex(model()->index(row, qMax(0, currentIndex().column())));
    event->acceptProposedAction();
}

void ChannelGridView::dropEvent(QDropEvent *event)
{
    if (StationTableModel::draggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // rowAt gives -1 below the last row, and that value is passed on unchanged.
    Q_EMIT stationDropped(rowAt(event->position().toPoint().y()));
}
