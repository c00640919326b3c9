/*
 * Presents a search-ranges record set as a four-column Qt table. reload() maps the column names to
 * field ordinals and caches the record count. data() reads values by row and ordinal, and
 * setData() edits a record or, on the extra last row, adds one with the next memory number.
 * Columns missing from the table read empty and cannot be edited. setData shows RunErrors through
 * the prompts; elsewhere they read as empty.
 */
#include "programming/SearchRangeTableModel.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"

#include <algorithm>

namespace {
const QStringList fields = {QStringLiteral("Mem #"), QStringLiteral("Description"), QStringLiteral("Lower"),
                            QStringLiteral("Upper")};
}

SearchRangeTableModel::SearchRangeTableModel(UserPrompts &prompts, DataSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_prompts(prompts), m_source(source)
{
    reload();
}

void SearchRangeTableModel::reload()
{
    beginResetModel();
    // Resizes to ColumnCount and marks every column as absent until its field is found.
    m_ordinals.fill(-1, ColumnCount);
    m_records = 0;
    try {
        if (m_source.hasRecordset()) {
            RecordSet &records = m_source.Recordset();
            for (int c = 0; c < ColumnCount; ++c)
                m_ordinals[c] = records.fieldOrdinal(fields[c]);
            m_records = records.RecordCount();
        }
    } catch (const RunError &) {
        // An error during reload keeps the ordinals found so far but no records, so only the blank
        // entry row shows.
        m_records = 0;
    }
    endResetModel();
}

int SearchRangeTableModel::rowCount(const QModelIndex &parent) const
{
    // One row more than there are records: the last one is the entry row.
    return parent.isValid() ? 0 : m_records + 1;
}

int SearchRangeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchRangeTableModel::rawValue(int row, int column) const
{
    const int ordinal = m_ordinals.value(column, -1);
    // The entry row and missing columns read as null.
    if (row >= m_records || ordinal < 0)
        return QVariant();
    try {
        return m_source.Recordset().valueAt(row, ordinal);
    } catch (const RunError &) {
        return QVariant();
    }
}

QVariant SearchRangeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const QVariant value = rawValue(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        if (value.isNull())
            return QString();
        // Formatted with up to 15 significant digits, so a stored 0.30000000000000004 shows as
        // "0.3".
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    }
    if (role == Qt::EditRole)
        return value.isNull() ? QVariant(QString()) : value;
    return QVariant();
}

QVariant SearchRangeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return fields.value(section);
    // The blank row at the end is where a new range is typed.
    return section == m_records ? QStringLiteral("*") : QString();
}

Qt::ItemFlags SearchRangeTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Mem # is never editable, as setData assigns it when a record is added.
    if (index.column() != MemoryNumber && m_ordinals.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

int SearchRangeTableModel::nextMemoryNumber() const
{
    // The highest Mem # plus one, or 1 for an empty table; a value that is not a number counts as
    // 0.
    int highest = 0;
    for (int row = 0; row < m_records; ++row)
        highest = std::max(highest, rawValue(row, MemoryNumber).toInt());
    return highest + 1;
}

bool SearchRangeTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // A cleared cell holds nothing rather than an empty text.
    const QVariant stored = value.toString().isEmpty() ? QVariant() : value;
    const bool adding = index.row() == m_records;
    RecordSet *records = nullptr;
    try {
        records = &m_source.Recordset();
        if (adding) {
            const int memory = nextMemoryNumber();
            records->AddNew();
            // Mem # is written before the typed column, in the same AddNew.
            records->setField(m_ordinals[MemoryNumber], memory);
        } else {
            // Row n is edited as the record at absolute position n.
            records->setAbsolutePosition(index.row());
            records->Edit();
        }
        records->setField(m_ordinals[index.column()], stored);
        records->Update();
        if (adding)
            records->setAbsolutePosition(index.row());
    } catch (const RunError &e) {
        // records is null only when Recordset() itself threw; otherwise the pending add or edit is
        // cancelled.
        if (records)
            records->cancelUpdate();
        m_prompts.show(e.description());
        return false;
    }
    if (adding) {
        // The new record takes the blank row's place and the blank row moves down;
        // rows at m_records and beyond read as blank until the count grows.
        beginInsertRows(QModelIndex(), m_records, m_records);
        ++m_records;
        endInsertRows();
        return true;
    }
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}
