/*
 * Takes right-button presses away from QTableView: emits rightClicked for a row under the cursor
 * and consumes the press.
 */
#include "ui/GridView.h"

#include <QMouseEvent>

void GridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const int row = rowAt(int(event->position().y()));
        if (row >= 0)
            Q_EMIT rightClicked(row);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}
