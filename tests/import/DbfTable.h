#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// A dBase table written with shapelib for a test: fields by name, type
// ('C' text, 'N' number, 'L' logical), width and decimals; rows of values
// (null writes a blank field), some of them marked deleted.
struct DbfTable
{
    struct Field
    {
        QString name;
        char type = 'C';
        int width = 10;
        int decimals = 0;
    };

    QVector<Field> fields;
    QList<QVector<QVariant>> rows;
    QList<int> deleted;

    // Writes the table at `path`, whatever the case of its extension.
    void write(const QString &path) const;

    // n text fields F0 ... F<n-1>.
    static DbfTable textFields(int n, int width = 12);
};

// The station tables of each vendor, with their fields at the positions the
// converter reads. Rows give values by position; fields not named are blank.
DbfTable probeTable();
DbfTable perconTable();
DbfTable frsTable();
DbfTable groveTable();

// A row of `count` blanks with the given values at their positions.
QVector<QVariant> rowWith(int count, const QList<QPair<int, QVariant>> &values);
