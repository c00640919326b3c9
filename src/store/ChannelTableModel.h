#pragma once

#include "store/RecordSetTableModel.h"

// The channel-map grid: the page of the selected bank that the window shows.
class ChannelTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    enum Column { ChannelNumber, Frequency, ColumnCount = StationColumnEnd };

    explicit ChannelTableModel(Program &program, QObject *parent = nullptr);

protected:
    int firstPosition() const override;
    int rowsWanted() const override;
    bool acceptsEdits(int column) const override;
};
