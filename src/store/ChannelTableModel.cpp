#include "store/ChannelTableModel.h"

#include "app/Program.h"
#include "store/ChannelPage.h"

ChannelTableModel::ChannelTableModel(Program &program, QObject *parent)
    : RecordSetTableModel(
          program, program.stores().channelMapSource,
          QStringList{QStringLiteral("Channel"), QStringLiteral("Frequency")} + stationFields(), parent)
{}

int ChannelTableModel::firstPosition() const
{
    return ChannelPage::bankShown(m_program) ? ChannelPage::firstPosition(m_program) : positionOf(0);
}

int ChannelTableModel::rowsWanted() const
{
    return ChannelPage::bankShown(m_program) ? ChannelPage::rowsShown(m_program) : rowCount();
}

bool ChannelTableModel::acceptsEdits(int column) const
{
    const MainWindowModel &w = m_program.window;
    if (!w.channelGridEditable)
        return false; // the reserved default map
    if (column == ChannelNumber && w.channelGridFirstColumnLocked)
        return false;
    return column != Channel; // numbered by the store
}
