#pragma once

#include "store/RecordSetTableModel.h"

// The frequency database grid: every station record of the frequency data source.
class StationTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    enum Column { Frequency, Callsign, NumFreq = StationColumnEnd, ColumnCount };

    explicit StationTableModel(Program &program, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // A dragged station: its row in the grid.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    static int draggedRow(const QMimeData *mime);

protected:
    bool acceptsEdits(int column) const override;
};
