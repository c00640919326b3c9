#pragma once

#include "store/RecordSetTableModel.h"

class Stores;

// The frequency database grid: every station record of the frequency data source.
class StationTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    enum Column { Frequency, Callsign, NumFreq = StationColumnEnd, ColumnCount };

    StationTableModel(Stores &stores, UserPrompts &prompts, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // A dragged station: its row in the grid.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    static int draggedRow(const QMimeData *mime);

protected:
    bool acceptsEdits(int column) const override;

private:
    Stores &m_stores;
};
