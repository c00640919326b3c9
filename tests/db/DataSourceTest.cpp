/*
 * Exercises DataSource against station stores built in a temporary directory by
 * createStationStore. Each test sets a database name, an optional connect string and a record
 * source, then calls Refresh or TableDefs and checks the record set or the error number that
 * errorOf catches. The tests cover stores that fail to open and stay untouched on disk, table
 * listing order, refreshes after outside writes and file replacement, and transactions shared by
 * two DataSource objects on one file.
 */
#include "store/StationStore.h"
#include "support/ErrorOf.h"

#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class DataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every test starts from this two-row store, so counts of 2 below are the baseline.
        createStationStore(path, {{.frequency = "154.4300", .callsign = "KA1"},
                                  {.frequency = "155.4750", .callsign = "KB2"}});
    }

    QString file(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stations.mdb"));
};

TEST_F(DataSourceTest, StoresThatCannotBeOpenedRaiseTheirNumbersAndAreLeftAlone)
{
    QFile text(file(QStringLiteral("notes.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Frequency,Callsign\n154.4300,KA1\n");
    text.close();
    QFile(file(QStringLiteral("empty.map"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("folder.mdb"));

    // A missing file or an empty name gives one number. A file that exists but cannot be opened as
    // a store gives another: this includes text, an empty file, a directory, and a good store
    // paired with a foreign connect string.
    const struct
    {
        QString name;
        QString connect;
        int number;
    } cases[] = {
        {file(QStringLiteral("missing.mdb")), QString(), 3024},
        {file(QStringLiteral("nowhere/missing.mdb")), QString(), 3024},
        {QString(), QString(), 3024},
        {file(QStringLiteral("notes.mdb")), QString(), 3343},
        {file(QStringLiteral("empty.map")), QStringLiteral("Access"), 3343},
        {file(QStringLiteral("folder.mdb")), QString(), 3343},
        {path, QStringLiteral("Paradox 5.x;"), 3343},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        DataSource data;
        data.setDatabaseName(c.name);
        data.setConnect(c.connect);
        data.setRecordSource(QStringLiteral("DefaultTable"));
        QString description;
        // The failure must also fill in a description, and it must leave no record set open.
        EXPECT_EQ(errorOf([&] { data.Refresh(); }, &description), c.number);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_FALSE(data.hasRecordset());
        // TableDefs reports the same number as Refresh for the same store.
        EXPECT_EQ(errorOf([&] { data.TableDefs(); }), c.number);
    }
    // The failed opens created no file, and the files that were present keep their bytes and
    // sizes.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("missing.mdb"))));
    QFile check(file(QStringLiteral("notes.mdb")));
    check.open(QIODevice::ReadOnly);
    EXPECT_EQ(check.readAll(), QByteArray("Frequency,Callsign\n154.4300,KA1\n"));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("empty.map"))).size(), 0);
    // Only stations.mdb, notes.mdb and empty.map remain. folder.mdb is a directory and is not
    // counted, and Hidden makes any side file left by a failed open count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(DataSourceTest, TableDefsListTablesInCreationOrderAndMarkTheEnginesOwn)
{
    execOnStore(path, QStringLiteral("CREATE TABLE Zeta (a TEXT); CREATE TABLE Alpha (b TEXT);"
                                     "CREATE VIEW Everything AS SELECT * FROM DefaultTable"));
    DataSource data;
    data.setDatabaseName(path);
    const QList<TableDef> defs = data.TableDefs();
    QStringList names;
    for (const TableDef &def : defs) {
        names.append(def.Name);
        EXPECT_EQ((def.Attributes & SystemTableMask) != 0, def.Name.startsWith(QLatin1String("sqlite_")))
            << def.Name.toStdString();
    }
    // Tables come in creation order, not alphabetical order, and the view is not listed. The
    // store's sqlite_sequence table appears where it stands and is marked as system, which
    // userTableNames drops.
    EXPECT_EQ(names, (QStringList{"DefaultTable", "sqlite_sequence", "Zeta", "Alpha"}));
    EXPECT_EQ(data.userTableNames(), (QStringList{"DefaultTable", "Zeta", "Alpha"}));
}

TEST_F(DataSourceTest, RefreshRerunsTheSourceAndFollowsAChangedStore)
{
    DataSource data;
    // The irregular spacing, case, brackets and trailing semicolon must all be accepted, and
    // RecordSource returns the text unchanged.
    const QString source = QStringLiteral("  select *   FROM [DefaultTable]  Order by [Frequency] DESC ;");
    data.setDatabaseName(path);
    data.setRecordSource(source);
    data.Refresh();
    EXPECT_EQ(data.RecordSource(), source);
    EXPECT_EQ(data.Recordset().RecordCount(), 2);

    // Rows written by another program appear at the next refresh.
    execOnStore(path, QStringLiteral("INSERT INTO DefaultTable (Frequency) VALUES ('460.0000')"));
    data.Refresh();
    EXPECT_EQ(data.Recordset().RecordCount(), 3);
    // Descending frequency puts the new 460.0000 row ahead of 155.4750 and 154.4300.
    EXPECT_EQ(data.Recordset().field(0).toString(), "460.0000");

    // A failed refresh keeps the record set that was open.
    data.setRecordSource(QStringLiteral("SELECT * From Missing;"));
    // The failed refresh raises its number but keeps the three-row set that was open.
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3078);
    EXPECT_EQ(data.Recordset().RecordCount(), 3);

    // Another file, and the same name for a file that was replaced on disk.
    const QString other = file(QStringLiteral("other.mdb"));
    createStationStore(other, {{.frequency = "121.5000", .callsign = "AIR"}});
    data.setDatabaseName(other);
    data.setRecordSource(QStringLiteral("DefaultTable"));
    data.Refresh();
    EXPECT_EQ(data.Recordset().field(1).toString(), "AIR");
    // Overwrites the other file with the three-row store; the refresh under the same name sees the
    // new content.
    copyStoreFile(path, other);
    data.Refresh();
    EXPECT_EQ(data.Recordset().RecordCount(), 3);

    data.Close();
    EXPECT_FALSE(data.hasRecordset());
    // After Close, asking for the record set raises an error instead of returning a stale one.
    EXPECT_NE(errorOf([&] { data.Recordset(); }), 0);
}

TEST_F(DataSourceTest, TransactionsCoverEveryDataSourceOnTheStore)
{
    DataSource map;
    DataSource source;
    for (DataSource *d : {&map, &source}) {
        d->setDatabaseName(path);
        d->setRecordSource(QStringLiteral("DefaultTable"));
        d->Refresh();
    }
    const auto add = [](DataSource &d, const char *frequency) {
        d.Recordset().AddNew();
        d.Recordset().setField(0, QString::fromLatin1(frequency));
        d.Recordset().Update();
    };

    // The transaction begun on map also covers writes made through source: source sees 4 rows
    // inside it, and the rollback leaves 2, as a separate query on the file confirms.
    map.BeginTrans();
    add(map, "146.5200");
    add(source, "146.5500");
    source.Refresh();
    EXPECT_EQ(source.Recordset().RecordCount(), 4);
    map.rollback();
    map.Refresh();
    source.Refresh();
    EXPECT_EQ(source.Recordset().RecordCount(), 2);
    EXPECT_EQ(queryColumn(path, QStringLiteral("SELECT count(*) FROM DefaultTable")), QStringList{"2"});

    // Transactions nest: the inner commit writes nothing final, and both rows are in the file
    // after the outer commit.
    map.BeginTrans();
    map.BeginTrans();
    add(map, "146.5200");
    map.CommitTrans();
    add(map, "146.5500");
    map.CommitTrans();
    EXPECT_EQ(
        queryColumn(path, QStringLiteral("SELECT Frequency FROM DefaultTable WHERE Frequency LIKE '146%'")),
        (QStringList{"146.5200", "146.5500"}));

    // With no transaction open, both commit and rollback raise 3000.
    EXPECT_EQ(errorOf([&] { map.CommitTrans(); }), 3000);
    EXPECT_EQ(errorOf([&] { map.rollback(); }), 3000);
}

} // namespace
