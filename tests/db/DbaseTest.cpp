/*
 * Reads dBase tables that writeProbe builds with shapelib in a temporary directory, through a
 * DataSource whose database name is the directory and whose connect string names dBase. The tests
 * cover typed field values, skipped deleted records, record-source orderings and filters, the
 * listing of tables from the directory, refused writes, missing paths and damaged files. open sets
 * the connect string, directory and source and then refreshes before returning the record set, so
 * each call reads the files again.
 */
#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "support/ErrorOf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

struct ProbeRow
{
    int bank;
    double frequency; // 0 writes a blank (null) number
    const char *callsign;
    const char *city;
    char active; // 'T', 'F' or '?'
    const char *since;
    // A deleted row stays in the file with its deletion mark set, and reads must skip it.
    bool deleted = false;
};

// A Probe-like station table written with shapelib, renamed to the name asked for.
void writeProbe(const QString &path, const QList<ProbeRow> &rows)
{
    // Creates the file under the name with its last four characters replaced by ".dbf", so
    // "PROBE.DBF" is written as "PROBE.dbf" and renamed afterwards.
    const QString lower = path.left(path.size() - 4) + QStringLiteral(".dbf");
    DBFHandle dbf = DBFCreate(QFile::encodeName(lower).constData());
    ASSERT_NE(dbf, nullptr);
    // Character fields are padded to their width when read, so an 8-wide CALLSIGN holding "KA1"
    // reads back as "KA1" followed by five blanks.
    DBFAddField(dbf, "BANK", FTInteger, 3, 0);
    DBFAddField(dbf, "FREQUENCY", FTDouble, 9, 4);
    DBFAddField(dbf, "CALLSIGN", FTString, 8, 0);
    DBFAddField(dbf, "XMIT_CITY", FTString, 12, 0);
    DBFAddField(dbf, "ACTIVE", FTLogical, 1, 0);
    DBFAddField(dbf, "SINCE", FTDate, 8, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const ProbeRow &row = rows[r];
        DBFWriteIntegerAttribute(dbf, r, 0, row.bank);
        // A frequency of 0 leaves the field null, not zero.
        if (row.frequency == 0)
            DBFWriteNULLAttribute(dbf, r, 1);
        else
            DBFWriteDoubleAttribute(dbf, r, 1, row.frequency);
        DBFWriteStringAttribute(dbf, r, 2, row.callsign);
        DBFWriteStringAttribute(dbf, r, 3, row.city);
        // The logical field takes the character as given, so '?' is stored as an unknown value.
        DBFWriteLogicalAttribute(dbf, r, 4, row.active);
        if (*row.since) // the library would format a date as a number
            DBFWriteAttributeDirectly(dbf, r, 5, const_cast<char *>(row.since));
        else
            DBFWriteNULLAttribute(dbf, r, 5);
        if (row.deleted)
            DBFMarkRecordDeleted(dbf, r, 1);
    }
    DBFClose(dbf);
    if (lower != path) {
        // QFile::rename does not overwrite an existing file, so the target is removed first when a
        // table is rewritten.
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(lower, path));
    }
}

// Six stored rows. KC3 is deleted, so reads see five. KF6 has bank 0, a null frequency and a blank
// city; KE5's city keeps a leading blank.
const QList<ProbeRow> probeRows = {
    {2, 154.43, "KA1", "Boston", 'T', "19990131"},
    {1, 460.125, "KB2", "Newton", 'F', ""},
    {1, 155.475, "KC3", "Salem", 'T', "20000101", true},
    {2, 151.0, "KD4", "Lynn", '?', ""},
    {1, 153.0, "KE5", " Quincy", 'T', ""},
    {0, 0, "KF6", "", 'F', ""},
};

class DbaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeProbe(dir.filePath(QStringLiteral("PROBE.DBF")), probeRows);
    }

    // Each call points the shared DataSource at the directory again and refreshes, returning the
    // fresh record set.
    RecordSet &open(const QString &source, const QString &connect = QStringLiteral("Dbase IV"))
    {
        data.setDatabaseName(dir.path());
        data.setConnect(connect);
        data.setRecordSource(source);
        data.Refresh();
        return data.Recordset();
    }

    // Reads the column by row index and field ordinal through valueAt, without moving the record
    // set's cursor.
    QStringList column(RecordSet &rs, const char *field)
    {
        QStringList values;
        for (int i = 0; i < rs.RecordCount(); ++i)
            values.append(rs.valueAt(i, rs.fieldOrdinal(QString::fromLatin1(field))).toString());
        return values;
    }

    QTemporaryDir dir;
    DataSource data;
};

TEST_F(DbaseTest, ReadsFieldsByTheirTypeAndSkipsDeletedRecords)
{
    RecordSet &rs = open(QStringLiteral("PROBE"));
    // dBase record sets are read-only, which WritesAreRefusedAsReadOnly checks per write.
    EXPECT_TRUE(rs.isReadOnly());
    ASSERT_EQ(rs.fieldCount(), 6);
    EXPECT_EQ(rs.fieldName(1), "FREQUENCY");
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(column(rs, "CALLSIGN"),
              (QStringList{"KA1     ", "KB2     ", "KD4     ", "KE5     ", "KF6     "}));

    // The first row is KA1. Integer and double fields come back typed, not as text.
    const QVariant bank = rs.field(0);
    EXPECT_EQ(bank.typeId(), QMetaType::Int);
    EXPECT_EQ(bank.toInt(), 2);
    const QVariant frequency = rs.field(QStringLiteral("FREQUENCY"));
    EXPECT_EQ(frequency.typeId(), QMetaType::Double);
    EXPECT_EQ(frequency.toDouble(), 154.43);
    EXPECT_EQ(rs.field(QStringLiteral("XMIT_CITY")).toString(), "Boston      "); // blanks as stored
    EXPECT_EQ(rs.field(QStringLiteral("ACTIVE")), QVariant(true));
    EXPECT_EQ(rs.field(QStringLiteral("SINCE")).toString(), "19990131");

    // Next comes KB2, with 'F' and no date. Then KD4, whose '?' reads as null. Then KE5, whose
    // city keeps its leading blank. The last row, KF6, has a null frequency and an all-blank
    // 12-wide city.
    rs.MoveNext();
    EXPECT_EQ(rs.field(QStringLiteral("ACTIVE")), QVariant(false));
    EXPECT_TRUE(rs.field(QStringLiteral("SINCE")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.field(QStringLiteral("ACTIVE")).isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.field(QStringLiteral("XMIT_CITY")).toString(), " Quincy     ");
    rs.MoveLast();
    EXPECT_TRUE(rs.field(QStringLiteral("FREQUENCY")).isNull());
    EXPECT_EQ(rs.field(QStringLiteral("XMIT_CITY")).toString(), "            ");
}

TEST_F(DbaseTest, ProbeOrderingsSortByBankAndKeepTheSourceOrderWithinABank)
{
    // Bank order keeps file order within a bank, giving KF6, then KB2 and KE5, then KA1 and KD4.
    // Adding frequency reorders bank 1 by 153 before 460.125 and bank 2 by 151 before 154.43. The
    // filter '*on*' matches Boston and Newton. Frequencies above 152 give KA1, KB2 and KE5, which
    // descending callsign turns into KE5, KB2, KA1.
    const struct
    {
        const char *source;
        QStringList callsigns;
    } cases[] = {
        {"PROBE", {"KA1", "KB2", "KD4", "KE5", "KF6"}},
        {"SELECT * From PROBE Order by BANK ASC;", {"KF6", "KB2", "KE5", "KA1", "KD4"}},
        {"SELECT * From PROBE Order by BANK ASC,FREQUENCY ASC;", {"KF6", "KE5", "KB2", "KD4", "KA1"}},
        {"SELECT * From probe WHERE (([probe]![XMIT_CITY] Like '*on*'));", {"KA1", "KB2"}},
        {"SELECT DISTINCTROW * From [Probe] WHERE val([Probe]![FREQUENCY]) > 152 Order by CALLSIGN DESC;",
         {"KE5", "KB2", "KA1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        RecordSet &rs = open(QString::fromLatin1(c.source));
        QStringList callsigns;
        // Callsigns are trimmed here because the stored values are blank-padded.
        for (const QString &padded : column(rs, "CALLSIGN"))
            callsigns.append(padded.trimmed());
        EXPECT_EQ(callsigns, c.callsigns);
    }
}

TEST_F(DbaseTest, TablesAreTheDbfFilesOfTheDirectoryWhateverTheirCase)
{
    // A table with a mixed-case extension, a table with no rows, and a text file that must not be
    // listed.
    writeProbe(dir.filePath(QStringLiteral("scanner.Dbf")), {{3, 162.55, "WX1", "Taunton", 'T', ""}});
    writeProbe(dir.filePath(QStringLiteral("grove.dbf")), {});
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a table");
    notes.close();

    // Each spelling of the connect string, whatever its case or trailing semicolons, must be
    // recognised as dBase.
    for (const QString &connect :
         {QStringLiteral("Dbase IV"), QStringLiteral("dBASE IV;"), QStringLiteral("DBASE IV;;")}) {
        SCOPED_TRACE(connect.toStdString());
        data.setDatabaseName(dir.path());
        data.setConnect(connect);
        EXPECT_TRUE(data.isDbase());
        const QList<TableDef> defs = data.TableDefs();
        QStringList names;
        for (const TableDef &def : defs) {
            names.append(def.Name);
            EXPECT_EQ(def.Attributes, 0u);
        }
        // Names lose their extension and list in case-insensitive order; no dBase table carries
        // attribute bits.
        EXPECT_EQ(names, (QStringList{"grove", "PROBE", "scanner"}));
    }
    // The record source matches a table whatever the case of its name.
    EXPECT_EQ(column(open(QStringLiteral("SCANNER")), "CALLSIGN"), QStringList{"WX1     "});
    EXPECT_EQ(open(QStringLiteral("grove")).RecordCount(), 0);

    // A table rewritten on disk is read again at the next refresh.
    writeProbe(dir.filePath(QStringLiteral("scanner.Dbf")),
               {{3, 162.4, "WX2", "Boston", 'T', ""}, {3, 162.475, "WX3", "Boston", 'T', ""}});
    EXPECT_EQ(column(open(QStringLiteral("scanner")), "CALLSIGN"), (QStringList{"WX2     ", "WX3     "}));
}

TEST_F(DbaseTest, WritesAreRefusedAsReadOnly)
{
    RecordSet &rs = open(QStringLiteral("PROBE"));
    // Each of the three writes raises 3027, and the record count stays at 5.
    for (const auto &write :
         std::vector<std::function<void()>>{[&] { rs.AddNew(); }, [&] { rs.Edit(); }, [&] { rs.Delete(); }})
        EXPECT_EQ(errorOf(write), 3027);
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_F(DbaseTest, MissingDirectoriesAndTablesRaiseTheirNumbers)
{
    data.setConnect(QStringLiteral("Dbase IV"));
    data.setDatabaseName(dir.filePath(QStringLiteral("gone")));
    data.setRecordSource(QStringLiteral("PROBE"));
    // A missing directory, a missing table and an unknown field in the ordering each raise their
    // own number.
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3024);
    data.setDatabaseName(dir.path());
    data.setRecordSource(QStringLiteral("PERCON"));
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3078);
    data.setRecordSource(QStringLiteral("SELECT * From PROBE Order by BANKNUM ASC;"));
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3061);
}

TEST_F(DbaseTest, DamagedOrForeignFilesAreRefusedWithADescription)
{
    QFile good(dir.filePath(QStringLiteral("PROBE.DBF")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The header length is the 16-bit little-endian value in bytes 8 and 9 of the file.
    const int headerLength = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
    // Returns a copy of the good file with the given bytes overwritten at the given offset.
    const auto patched = [&bytes](int at, QByteArray with) {
        QByteArray copy = bytes;
        copy.replace(at, with.size(), with);
        return copy;
    };
    // Offsets follow the dBase header layout: 0 is the version byte, 4 the record count, 8 the
    // header length and 10 the record length. 32 + 16 is the width byte of the first field
    // descriptor, which follows the 32-byte file header.
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"cut short", bytes.left(bytes.size() - 40)},
        {"cut inside the header", bytes.left(headerLength - 10)},
        {"a text file", QByteArray("FREQUENCY,CALLSIGN\n154.4300,KA1\n")},
        {"empty", QByteArray()},
        {"unknown version", patched(0, QByteArray(1, '\x00'))},
        {"header longer than the file", patched(8, QByteArray("\xff\xff", 2))},
        {"record length that disagrees", patched(10, QByteArray(1, char(bytes[10] + 1)))},
        {"too many records", patched(4, QByteArray("\xff\xff\xff\x7f", 4))},
        {"no end to the field list", patched(headerLength - 1, QByteArray(1, 'X'))},
        {"zero-width field", patched(32 + 16, QByteArray(1, '\x00'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir bad;
        QFile file(bad.filePath(QStringLiteral("bad.dbf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        DataSource source;
        source.setConnect(QStringLiteral("dBASE IV;"));
        source.setDatabaseName(bad.path());
        // A damaged file is still listed as a table. The failure comes only at Refresh, with 3165,
        // and its description names the file's path.
        EXPECT_EQ(source.userTableNames(), QStringList{"bad"});
        source.setRecordSource(QStringLiteral("bad"));
        QString description;
        EXPECT_EQ(errorOf([&] { source.Refresh(); }, &description), 3165);
        EXPECT_TRUE(description.contains(file.fileName())) << description.toStdString();
        EXPECT_FALSE(source.hasRecordset());
    }
}

} // namespace
