/*
 * Feeds the channel-map grid to the base record-set table model. The start position and row count
 * come from ChannelPage while the selected bank is shown; otherwise the base model's own start and
 * row count are used, so the grid keeps what it showed. Edits are allowed by the window's flags
 * and the column.
 */
#include "store/ChannelTableModel.h"

#include "store/ChannelPage.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

ChannelTableModel::ChannelTableModel(Stores &stores, const MainWindowModel &window,
                                     const ScannerProfile &profile, UserPrompts &prompts, QObject *parent)
    : RecordSetTableModel(
          prompts, stores.channelMapSource,
          QStringList{QStringLiteral("Channel"), QStringLiteral("Frequency")} + stationFields(), parent),
      m_stores(stores), m_window(window), m_profile(profile)
{}

int ChannelTableModel::firstPosition() const
{
    // This goes back to the base model's first position when the tab is past the scanner's banks
    // or the bank starts past the map's records.
    return ChannelPage::bankShown(m_stores, m_window, m_profile) ? ChannelPage::firstPosition(m_window)
                                                                 : positionOf(0);
}

int ChannelTableModel::rowsWanted() const
{
    return ChannelPage::bankShown(m_stores, m_window, m_profile) ? ChannelPage::rowsShown(m_stores, m_window)
                                                                 : rowCount();
}

bool ChannelTableModel::acceptsEdits(int column) const
{
    const MainWindowModel &w = m_window;
    // This flag being off blocks every column, whatever its type.
    if (!w.channelGridEditable)
        return false; // the reserved default map
    if (column == ChannelNumber && w.channelGridFirstColumnLocked)
        return false;
    // Past the two checks above, every column except Channel takes edits.
    return column != Channel; // numbered by the store
}
