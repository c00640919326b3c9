/*
 * Presents a DataSource's record set as a Qt table. Each column is a field name resolved to an
 * ordinal, each row is a record position counted from firstPosition(), and every value is read
 * from the record set when it is asked for. sync() compares the cached row count, first position,
 * ordinals, database name and record source with the source as it stands now. If any of them
 * differ it resets the model, else it signals that every row changed. Subclasses choose which
 * columns take edits and may narrow the rows; setData() writes an edit through the record set.
 */
#include "store/RecordSetTableModel.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"

RecordSetTableModel::RecordSetTableModel(UserPrompts &prompts, DataSource &source,
                                         const QStringList &columnFields, QObject *parent)
    : QAbstractTableModel(parent), m_prompts(prompts), m_source(source), m_fields(columnFields)
{
    // Every column starts unresolved and m_rows starts at 0, so nothing is read from the source
    // before the first sync().
    m_ordinals.fill(-1, m_fields.size());
}

QStringList RecordSetTableModel::stationFields()
{
    return {QStringLiteral("DBA_Name"),   QStringLiteral("City"),       QStringLiteral("County"),
            QStringLiteral("State"),      QStringLiteral("Latitude"),   QStringLiteral("Longitude"),
            QStringLiteral("Radio_Stat"), QStringLiteral("Class_Stat"), QStringLiteral("Priority"),
            QStringLiteral("Lockout"),    QStringLiteral("Delay"),      QStringLiteral("Mode"),
            QStringLiteral("Channel"),    QStringLiteral("PLTone"),     QStringLiteral("Spare1"),
            QStringLiteral("Spare2"),     QStringLiteral("Spare3"),     QStringLiteral("Spare4"),
            QStringLiteral("Spare5"),     QStringLiteral("Spare6")};
}

int RecordSetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

bool RecordSetTableModel::holds(const QModelIndex &index) const
{
    // Rejects an index made for a larger layout, such as a row beyond the rows kept since the last
    // sync.
    return index.isValid() && index.model() == this && index.row() < m_rows &&
           index.column() < m_fields.size();
}

int RecordSetTableModel::rowOf(int position) const
{
    const int row = position - m_first;
    // With m_first 40 and 20 rows, position 45 is row 5, while positions 39 and 60 give -1.
    return row >= 0 && row < m_rows ? row : -1;
}

int RecordSetTableModel::firstPosition() const
{
    // The base class shows the whole record set from position 0; subclasses may show only a part
    // of it.
    return 0;
}

int RecordSetTableModel::rowsWanted() const
{
    // A failure to count gives zero rows, so the error never reaches the view.
    try {
        return m_source.hasRecordset() ? m_source.Recordset().RecordCount() : 0;
    } catch (const RunError &) {
        return 0;
    }
}

QVector<int> RecordSetTableModel::resolveOrdinals() const
{
    QVector<int> ordinals(m_fields.size(), -1);
    if (!m_source.hasRecordset())
        return ordinals;
    try {
        RecordSet &rs = m_source.Recordset();
        for (int c = 0; c < m_fields.size(); ++c)
            ordinals[c] = rs.fieldOrdinal(m_fields[c]);
    } catch (const RunError &) {
        // If any lookup fails, every column is unresolved, so the grid never shows a layout with
        // only some columns bound.
        ordinals.fill(-1);
    }
    return ordinals;
}

void RecordSetTableModel::sync()
{
    const QVector<int> ordinals = resolveOrdinals();
    const int rows = rowsWanted();
    // The first position is only asked for when there are rows. An empty set keeps 0.
    const int first = rows > 0 ? firstPosition() : 0;
    // A new database or record source counts as a change even when the counts and fields match, so
    // the views reset instead of only repainting.
    if (rows != m_rows || first != m_first || ordinals != m_ordinals ||
        m_source.DatabaseName() != m_databaseName || m_source.RecordSource() != m_recordSource) {
        beginResetModel();
        m_ordinals = ordinals;
        m_rows = rows;
        m_first = first;
        m_databaseName = m_source.DatabaseName();
        m_recordSource = m_source.RecordSource();
        endResetModel();
    } else if (m_rows > 0) {
        // The views repaint only what they show, so one signal for every row costs nothing.
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
}

QVariant RecordSetTableModel::rawValue(int row, int column) const
{
    // Using value() with -1 as the default also covers a column beyond the resolved ordinals.
    const int ordinal = m_ordinals.value(column, -1);
    if (ordinal < 0 || !m_source.hasRecordset())
        return QVariant();
    try {
        // Rows are read by absolute position, m_first + row.
        return m_source.Recordset().valueAt(m_first + row, ordinal);
    } catch (const RunError &) {
        return QVariant(); // a row deleted since the last sync
    }
}

static QString displayText(const QVariant &value)
{
    // A null or invalid value shows as an empty cell.
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Doubles show 15 significant digits, so 0.1 + 0.2 appears as 0.3 and not 0.30000000000000004.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariant RecordSetTableModel::data(const QModelIndex &index, int role) const
{
    if (!holds(index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return displayText(rawValue(index.row(), index.column()));
    case Qt::EditRole: {
        const QVariant raw = rawValue(index.row(), index.column());
        // A null field is edited as empty text.
        return raw.isNull() ? QVariant(QString()) : raw;
    }
    case RawValueRole: return rawValue(index.row(), index.column());
    default: return QVariant();
    }
}

QVariant RecordSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Each column is captioned with its field's name; rows carry no numbers.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size() ? QVariant(m_fields[section]) : QVariant();
    // The vertical header is blank.
    return QString();
}

Qt::ItemFlags RecordSetTableModel::flags(const QModelIndex &index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A cell takes edits only when its field is bound and the subclass accepts edits in that
    // column.
    if (m_ordinals.value(index.column(), -1) >= 0 && acceptsEdits(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The check through flags() repeats the index and column rules, so setData() refuses any cell
    // the view would not offer for editing.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // rs stays null until the record set is obtained, so cancelUpdate() is only called on a record
    // set that exists.
    RecordSet *rs = nullptr;
    try {
        rs = &m_source.Recordset();
        // As in a bound grid, the edited row becomes the current record.
        rs->setAbsolutePosition(m_first + index.row());
        // Edit, set and Update run in this order. On any RunError the pending edit is cancelled,
        // the error's description is shown and the cell keeps its old value.
        rs->Edit();
        rs->setField(m_ordinals[index.column()], value);
        rs->Update();
    } catch (const RunError &e) {
        if (rs)
            rs->cancelUpdate();
        m_prompts.show(e.description());
        return false;
    }
    // The whole row is signalled, and then recordEdited() tells listeners that the current record
    // was written.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    Q_EMIT recordEdited();
    return true;
}
