/*
 * Writes 200 channel rows into the DefaultTable of an existing map file inside one transaction,
 * deriving every field from the row index.
 */
#include "BenchMap.h"

#include "db/DataSource.h"
#include "db/RecordSet.h"

void BenchMap::fill(const QString &path)
{
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("DefaultTable"));
    source.Refresh();
    RecordSet &rs = source.Recordset();
    source.BeginTrans();
    for (int i = 0; i < 200; ++i) {
        // Row 0 reuses the first record the file already holds instead of adding one; every later
        // row is appended.
        if (i == 0) {
            rs.MoveFirst();
            rs.Edit();
        } else {
            rs.AddNew();
        }
        // Odd rows start from 151.0 and even rows from 453.0, plus 0.0125 per row: row 3 gives
        // 151.0375.
        const double mhz = (i % 2 ? 151.0 : 453.0) + 0.0125 * i;
        rs.setField(QStringLiteral("Frequency"), i % 37 == 5   ? QStringLiteral("Skip")
                                                 : i % 41 == 7 ? QStringLiteral("Empty")
                                                               : QString::number(mhz, 'f', 4));
        rs.setField(QStringLiteral("Lockout"), i % 3 == 0);
        rs.setField(QStringLiteral("Delay"), i % 2 == 0);
        rs.setField(QStringLiteral("Mode"), i % 4);
        rs.Update();
    }
    source.CommitTrans();
    source.Close();
}
