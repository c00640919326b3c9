#include "store/StationTableModel.h"

#include "app/Program.h"

#include <QMimeData>

static const QString stationMime = QStringLiteral("application/x-dialoom-station");

StationTableModel::StationTableModel(Program &program, QObject *parent)
    : RecordSetTableModel(
          program, program.frequencySource,
          {QStringLiteral("Frequency"),  QStringLiteral("Callsign"),  QStringLiteral("DBA_Name"),
           QStringLiteral("City"),       QStringLiteral("County"),    QStringLiteral("State"),
           QStringLiteral("Latitude"),   QStringLiteral("Longitude"), QStringLiteral("Radio_Stat"),
           QStringLiteral("Class_Stat"), QStringLiteral("Priority"),  QStringLiteral("Lockout"),
           QStringLiteral("Delay"),      QStringLiteral("Mode"),      QStringLiteral("Channel"),
           QStringLiteral("PLTone"),     QStringLiteral("Spare1"),    QStringLiteral("Spare2"),
           QStringLiteral("Spare3"),     QStringLiteral("Spare4"),    QStringLiteral("Spare5"),
           QStringLiteral("Spare6"),     QStringLiteral("NumFreq")},
          parent)
{}

bool StationTableModel::acceptsEdits(int column) const
{
    return m_program.EditingDatabase && column != Channel;
}

Qt::ItemFlags StationTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = RecordSetTableModel::flags(index);
    // Stations are dragged to the channel map only outside edit mode.
    if (f != Qt::NoItemFlags && !m_program.EditingDatabase)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList StationTableModel::mimeTypes() const
{
    return {stationMime};
}

QMimeData *StationTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(stationMime, QByteArray::number(indexes.first().row()));
    return mime;
}

int StationTableModel::draggedRow(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(stationMime))
        return -1;
    bool ok = false;
    const int row = mime->data(stationMime).toInt(&ok);
    return ok ? row : -1;
}
