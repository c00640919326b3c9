#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class DataSource;
class UserPrompts;

// The grid of the ranges window over the "Entries" table: "Mem #" (locked),
// "Description", "Lower", "Upper", one row per record and a blank row at the
// end; typing into the blank row adds a record with the next memory number.
// A value the table refuses is told through the prompts.
class SearchRangeTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { MemoryNumber, Description, Lower, Upper, ColumnCount };

    SearchRangeTableModel(UserPrompts &prompts, DataSource &source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Re-reads the table after a command moved or changed it.
    void reload();
    int records() const { return m_records; }

private:
    QVariant rawValue(int row, int column) const;
    int nextMemoryNumber() const;

    UserPrompts &m_prompts;
    DataSource &m_source;
    QVector<int> m_ordinals;
    int m_records = 0;
};
