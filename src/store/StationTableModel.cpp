/*
 * Lays the station grid over the frequency data source: Frequency, Callsign, the station fields,
 * then NumFreq. Editing follows the stores' edit mode; outside it, rows become drag sources whose
 * mime data carries only the first dragged row number, which draggedRow reads back on the drop
 * side.
 */
#include "store/StationTableModel.h"

#include "store/Stores.h"

#include <QMimeData>

static const QString stationMime = QStringLiteral("application/x-dialoom-station");

StationTableModel::StationTableModel(Stores &stores, UserPrompts &prompts, QObject *parent)
    : RecordSetTableModel(prompts, stores.frequencySource,
                          QStringList{QStringLiteral("Frequency"), QStringLiteral("Callsign")} +
                              stationFields() + QStringList{QStringLiteral("NumFreq")},
                          parent),
      m_stores(stores)
{}

bool StationTableModel::acceptsEdits(int column) const
{
    // Outside edit mode nothing is editable; inside it every column but Channel is.
    return m_stores.editingDatabase() && column != Channel;
}

Qt::ItemFlags StationTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = RecordSetTableModel::flags(index);
    // Stations are dragged to the channel map only outside edit mode.
    if (f != Qt::NoItemFlags && !m_stores.editingDatabase())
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
    // A drag from row 7 carries the text "7"; any further indexes are ignored.
    mime->setData(stationMime, QByteArray::number(indexes.first().row()));
    return mime;
}

int StationTableModel::draggedRow(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(stationMime))
        return -1;
    bool ok = false;
    const int row = mime->data(stationMime).toInt(&ok);
    // Foreign or non-numeric data gives -1, so the drop side can tell that no station came.
    return ok ? row : -1;
}
