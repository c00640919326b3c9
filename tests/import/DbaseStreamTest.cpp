/*
 * Writes a six-row dBase file with two deleted rows and a repeated field name, then opens its
 * folder through a DataSource with a dBASE IV connect string. It checks the record set's
 * navigation, field naming, finds, bookmarks and the errors it raises.
 */
#include "DbfTable.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "support/ErrorOf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A whole dBase table is read from its file as the cursor moves.
TEST(DbaseStream, PositionsLeaveOutDeletedRecordsAndFindsWork)
{
    QTemporaryDir dir;
    DbfTable table;
    // The third field repeats CALL; the record set renames it CALL_2 and finds it by name without
    // regard to case.
    table.fields = {{"CALL", 'C', 6, 0}, {"FREQ", 'N', 9, 4}, {"CALL", 'C', 4, 0}};
    for (int i = 0; i < 6; ++i)
        table.rows.append({QStringLiteral("K%1").arg(i), 150.0 + i, QStringLiteral("x%1").arg(i)});
    // Rows 0 and 3 are deleted, leaving K1, K2, K4 and K5 at positions 0 to 3.
    table.deleted = {0, 3};
    table.write(dir.filePath("STREAM.DBF"));

    DataSource source;
    source.setConnect("dBASE IV;");
    source.setDatabaseName(dir.path());
    // The record source names the table in lower case, while the file is STREAM.DBF.
    source.setRecordSource("[stream]");
    source.Refresh();
    RecordSet &rs = source.Recordset();
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.fieldName(2), "CALL_2");
    EXPECT_EQ(rs.fieldOrdinal("call_2"), 2);
    QStringList walked;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        walked << rs.field(0).toString().trimmed() + "/" + rs.field("FREQ").toString();
    EXPECT_EQ(walked, (QStringList{"K1/151", "K2/152", "K4/154", "K5/155"}));
    // After the walk the cursor is past the end, at position -1, and a further MoveNext raises an
    // error.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    // valueAt reads row 2 (K4), field 2, directly; the text keeps its padding to width 4.
    EXPECT_EQ(rs.valueAt(2, 2).toString(), "x4  ");

    rs.FindFirst("FREQ > 151.5");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    const QVariant mark = rs.Bookmark();
    rs.FindNext("FREQ > 151.5");
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.setBookmark(mark);
    EXPECT_EQ(rs.field(0).toString().trimmed(), "K2");
    rs.FindFirst("CALL = 'none'");
    EXPECT_TRUE(rs.NoMatch());
    // A failed find leaves the cursor where the bookmark put it.
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), 3027);
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(4); }), 3001);
    rs.Close();
    EXPECT_EQ(errorOf([&] { rs.RecordCount(); }), 3000);
}

} // namespace
