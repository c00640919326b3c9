#include "store/ChannelTableModel.h"

#include "app/Program.h"
#include "store/ChannelPage.h"

ChannelTableModel::ChannelTableModel(Program &program, QObject *parent)
    : RecordSetTableModel(
          program, program.channelMapSource,
          {QStringLiteral("Channel"),    QStringLiteral("Frequency"), QStringLiteral("DBA_Name"),
           QStringLiteral("City"),       QStringLiteral("County"),    QStringLiteral("State"),
           QStringLiteral("Latitude"),   QStringLiteral("Longitude"), QStringLiteral("Radio_Stat"),
           QStringLiteral("Class_Stat"), QStringLiteral("Priority"),  QStringLiteral("Lockout"),
           QStringLiteral("Delay"),      QStringLiteral("Mode"),      QStringLiteral("Channel"),
           QStringLiteral("PLTone"),     QStringLiteral("Spare1"),    QStringLiteral("Spare2"),
           QStringLiteral("Spare3"),     QStringLiteral("Spare4"),    QStringLiteral("Spare5"),
           QStringLiteral("Spare6")},
          parent)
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
