#pragma once

#include "store/RecordSetTableModel.h"

// The channel-map grid: the page of the selected bank that the window shows.
class ChannelTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    enum Column {
        ChannelNumber,
        Frequency,
        DBA_Name,
        City,
        County,
        State,
        Latitude,
        Longitude,
        Radio_Stat,
        Class_Stat,
        Priority,
        Lockout,
        Delay,
        Mode,
        Channel,
        PLTone,
        Spare1,
        Spare2,
        Spare3,
        Spare4,
        Spare5,
        Spare6,
        ColumnCount
    };

    explicit ChannelTableModel(Program &program, QObject *parent = nullptr);

protected:
    int firstPosition() const override;
    int rowsWanted() const override;
    bool acceptsEdits(int column) const override;
};
