/*
 * Writes test dBase tables through shapelib and builds the field layouts the converter tests use.
 * write creates each field from its type and decimals, fills the rows value by value, marks
 * deleted rows and renames the file to the requested path. The table builders set only fields and
 * leave rows to the tests.
 */
#include "DbfTable.h"

#include <QFile>
#include <gtest/gtest.h>
#include <shapefil.h>

void DbfTable::write(const QString &path) const
{
    // shapelib names the file it makes itself: write it in lower case, then rename.
    const QString lower = path.left(path.size() - 4) + QStringLiteral(".dbf");
    // Both names are removed first so an older table under either case cannot survive.
    QFile::remove(path);
    QFile::remove(lower);
    DBFHandle dbf = DBFCreate(QFile::encodeName(lower).constData());
    // A failed create ends the write through the assertion, with the path in the failure text.
    ASSERT_NE(dbf, nullptr) << path.toStdString();
    for (const Field &f : fields) {
        // 'N' with decimals becomes a double field and without them an integer, 'L' a logical, and
        // any other type is written as text.
        const DBFFieldType type = f.type == 'N'   ? (f.decimals > 0 ? FTDouble : FTInteger)
                                  : f.type == 'L' ? FTLogical
                                                  : FTString;
        ASSERT_GE(DBFAddField(dbf, f.name.toLatin1().constData(), type, f.width, f.decimals), 0);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QVector<QVariant> &row = rows[r];
        for (int i = 0; i < fields.size(); ++i) {
            // value() gives an invalid QVariant past the row's end, so short rows write blanks.
            const QVariant v = row.value(i);
            const Field &f = fields[i];
            if (v.isNull() || !v.isValid())
                DBFWriteNULLAttribute(dbf, r, i);
            else if (f.type == 'N')
                DBFWriteDoubleAttribute(dbf, r, i, v.toDouble());
            else if (f.type == 'L')
                DBFWriteLogicalAttribute(dbf, r, i, v.toBool() ? 'T' : 'F');
            else
                DBFWriteStringAttribute(dbf, r, i, v.toString().toLatin1().constData());
        }
        // Deletion is only a mark; the record stays in the file with its values.
        if (deleted.contains(r))
            DBFMarkRecordDeleted(dbf, r, 1);
    }
    DBFClose(dbf);
    // The rename happens only when the requested name differs, e.g. an upper-case ".DBF".
    if (lower != path) {
        ASSERT_TRUE(QFile::rename(lower, path));
    }
}

DbfTable DbfTable::textFields(int n, int width)
{
    DbfTable t;
    // All n fields are text of the same width; callers then overwrite chosen positions.
    for (int i = 0; i < n; ++i)
        t.fields.append({QStringLiteral("F%1").arg(i), 'C', width, 0});
    return t;
}

DbfTable probeTable()
{
    DbfTable t;
    t.fields = {{"BANK", 'N', 3, 0},         {"FREQUENCY", 'N', 10, 4}, {"PL_TONE", 'C', 6, 0},
                {"MODE", 'C', 1, 0},         {"DBA_NAME", 'C', 30, 0},  {"DELAY", 'L', 1, 0},
                {"LOCKOUT", 'L', 1, 0},      {"EXTRA1", 'C', 4, 0},     {"EXTRA2", 'C', 4, 0},
                {"EXTRA3", 'C', 4, 0},       {"RADIO_SERV", 'C', 2, 0}, {"CALLSIGN", 'C', 8, 0},
                {"EXTRA4", 'C', 4, 0},       {"XMIT_CITY", 'C', 20, 0}, {"XMIT_STATE", 'C', 2, 0},
                {"XMIT_COUNTY", 'C', 20, 0}, {"XMIT_LAT", 'C', 10, 0},  {"XMIT_LONG", 'C', 11, 0}};
    return t;
}

DbfTable perconTable()
{
    DbfTable t = DbfTable::textFields(30);
    // Thirty text fields, with a numeric FREQ of 4 decimals in place of the first.
    t.fields[0] = {"FREQ", 'N', 10, 4};
    return t;
}

DbfTable frsTable()
{
    DbfTable t = DbfTable::textFields(15);
    // Fifteen text fields, with FREQ at index 3 and a one-letter MODE at index 6.
    t.fields[3] = {"FREQ", 'N', 10, 4};
    t.fields[6] = {"MODE", 'C', 1, 0};
    return t;
}

DbfTable groveTable()
{
    DbfTable t;
    // Thirteen fields, all text of width 14, FREQUENCY included.
    const char *names[] = {"CITY",  "FREQUENCY", "SERVICE",   "DBA",        "STATE", "CALLSIGN", "COUNTY",
                           "CLASS", "XMIT_LAT",  "XMIT_LONG", "TX_ANT_HGT", "POWER", "EMISSION"};
    for (const char *n : names)
        t.fields.append({QString::fromLatin1(n), 'C', 14, 0});
    return t;
}

QVector<QVariant> rowWith(int count, const QList<QPair<int, QVariant>> &values)
{
    // Unset positions hold invalid QVariants, which write turns into blank fields; e.g. rowWith(3,
    // {{1, 5}}) gives blank, 5, blank.
    QVector<QVariant> row(count);
    for (const auto &[at, value] : values)
        row[at] = value;
    return row;
}
