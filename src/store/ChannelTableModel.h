/*
 * Declares the channel-map grid model, which reads the stores, window and profile to pick its page
 * and its editable columns.
 */
#pragma once

#include "store/RecordSetTableModel.h"

class MainWindowModel;
struct ScannerProfile;
class Stores;

// The channel-map grid: the page of the selected bank that the window shows.
class ChannelTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    // The columns are the Channel and Frequency headers, then the station fields, so the column
    // count is the base model's StationColumnEnd.
    enum Column { ChannelNumber, Frequency, ColumnCount = StationColumnEnd };

    ChannelTableModel(Stores &stores, const MainWindowModel &window, const ScannerProfile &profile,
                      UserPrompts &prompts, QObject *parent = nullptr);

protected:
    int firstPosition() const override;
    int rowsWanted() const override;
    bool acceptsEdits(int column) const override;

private:
    Stores &m_stores;
    const MainWindowModel &m_window;
    const ScannerProfile &m_profile;
};
