#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class DataSource;
class UserPrompts;

// A grid over a data source's record set: each column is bound to a field by
// name, rows are record positions read on demand, so a million rows cost
// nothing until they are shown. sync() takes in whatever a command did to the
// data source: a reset when the rows changed, else one dataChanged.
class RecordSetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { RawValueRole = Qt::UserRole + 1 };
    // The station fields both grids show after their own two leading columns.
    enum StationColumn {
        DBA_Name = 2,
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
        StationColumnEnd
    };
    // The field names of the StationColumn columns, in order.
    static QStringList stationFields();

    RecordSetTableModel(UserPrompts &prompts, DataSource &source, const QStringList &columnFields,
                        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void sync();
    // The record position shown in a row, and the row showing a position (-1 when none).
    int positionOf(int row) const { return m_first + row; }
    int rowOf(int position) const;

Q_SIGNALS:
    // A cell edit was written to the current record.
    void recordEdited();

protected:
    // The position shown in row 0 and the number of rows, as the data source stands now.
    virtual int firstPosition() const;
    virtual int rowsWanted() const;
    virtual bool acceptsEdits(int column) const = 0;

    UserPrompts &m_prompts;
    DataSource &m_source;

private:
    bool holds(const QModelIndex &index) const;
    QVariant rawValue(int row, int column) const;
    QVector<int> resolveOrdinals() const;

    QStringList m_fields;
    QVector<int> m_ordinals; // -1 for a field the record source lacks
    int m_first = 0;
    int m_rows = 0;
    QString m_databaseName;
    QString m_recordSource;
};
