#include "ui/StationGridView.h"

#include <QKeyEvent>

StationGridView::StationGridView(QWidget *parent) : GridView(parent)
{
    setObjectName(QStringLiteral("FrequencyDbase"));
    setToolTip(QStringLiteral(
        "Right click for additional information or drag to channel map with left mouse button"));
    setDragDropMode(QAbstractItemView::DragOnly);
}

void StationGridView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: Q_EMIT arrowKeyPressed(); break; // the key still moves the grid
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editTriggers() != NoEditTriggers) {
            // From an open cell editor the key arrives before the cell's value
            // is saved (that is queued); the append must come after it.
            if (state() == EditingState)
                QMetaObject::invokeMethod(this, &StationGridView::enterPressed, Qt::QueuedConnection);
            else
                Q_EMIT enterPressed();
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QTableView::keyPressEvent(event);
}
