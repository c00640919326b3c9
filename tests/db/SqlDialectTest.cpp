/*
 * Checks how record-source strings in the program's query dialect become SQLite queries and which
 * rows they select. Each source goes through a fresh DataSource, and the call signs come back in
 * set order. For some cases the keyset SQL from SqlDialect::translateSource is also compared as
 * text; it selects only rowids and ends with a rowid tie-break. Sources that are malformed raise a
 * RunError with a number and a description. None of them may change the eight stored rows, and
 * syntax errors must quote the expression as typed.
 */
#include "store/StationStore.h"
#include "support/ErrorOf.h"

#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/SqlDialect.h"
#include "db/StoreConnection.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each station is told apart by its call sign; the texts are chosen so that
// case, numeric against text order and the wildcards each change a result.
QList<Station> stations()
{
    return {
        {"155.4750", "KB2", "Newton Police", "Newton", "Middlesex", "MA", "PP"},
        {"154.4300", "KA1", "boston fire dept", "Boston", "Suffolk", "MA", "PF"},
        {"162.5500", "WXJ39", "National Weather", "Worcester", "Worcester", "MA", "WX"},
        {"50.0", "KC3", "1000 Amateurs", "Princeton", "Mercer", "NJ", "AM"},
        {"1296.01", "KD4", "Ambulance Corps", "Ewing", "Mercer", "NJ", "PM"},
        {"0460.1250", "KE5", "Trenton Police", "Trenton", "Mercer", "NJ", "PP"},
        {"151.0", "KF6", "Clifton Fire", "CLIFTON", "Passaic", "NJ", "PF"},
        {"156.8000", "KG7", "100% Marine", "Boston", "", "MA", "MR"},
    };
}

// Fixture with eight stations in a temporary store, four of them with a position written in mixed
// formats.
class SqlDialectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        createStationStore(path, stations());
        // Four stations have a place, written as station lists write it.
        execOnStore(path, QStringLiteral(
                              "UPDATE DefaultTable SET Latitude = CASE Callsign WHEN 'KA1' THEN '42-21-29N' "
                              "WHEN 'KB2' THEN '42 20 13 N' WHEN 'WXJ39' THEN '42.2626' WHEN 'KC3' THEN "
                              "'40-20-57N' END, Longitude = CASE Callsign WHEN 'KA1' THEN '071-03-49W' WHEN "
                              "'KB2' THEN '71 12 33 W' WHEN 'WXJ39' THEN '-71.8023' WHEN 'KC3' THEN "
                              "'074-39-33W' END"));
    }

    // Opens the source on its own DataSource and reads Callsign row by row with valueAt, so the
    // list follows the set's order.
    QStringList callsigns(const QString &source)
    {
        DataSource data;
        data.setDatabaseName(path);
        data.setRecordSource(source);
        data.Refresh();
        RecordSet &rs = data.Recordset();
        QStringList found;
        for (int i = 0; i < rs.RecordCount(); ++i)
            found.append(rs.valueAt(i, rs.fieldOrdinal(QStringLiteral("Callsign"))).toString());
        return found;
    }

    QString translated(const QString &source)
    {
        // Translates against a SQLite connection whose table lookup resolves table names;
        // keysetSql is the query that lists the rowids in order.
        const auto connection = StoreConnection::open(path, StoreConnection::Kind::Sqlite);
        return SqlDialect::translateSource(source,
                                           [&](const QString &name) { return connection->table(name); })
            .keysetSql();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stations.mdb"));
};

struct SourceCase
{
    const char *source;
    // Expected SQL text, compared as a whole string, so any change in spacing or quoting fails the
    // case.
    const char *sqlite; // the keyset query; nullptr where only the rows matter
    // Call signs expected in order; an empty list means the source is valid but selects nothing.
    QStringList rows;
};

TEST_F(SqlDialectTest, EveryRecordSourceTheProgramBuildsFindsAndOrdersRows)
{
    const QList<SourceCase> cases = {
        // table name, bare and in brackets: every row in table order
        {"DefaultTable",
         R"(SELECT rowid FROM "DefaultTable" ORDER BY rowid)",
         {"KB2", "KA1", "WXJ39", "KC3", "KD4", "KE5", "KF6", "KG7"}},
        {"[defaulttable]", nullptr, {"KB2", "KA1", "WXJ39", "KC3", "KD4", "KE5", "KF6", "KG7"}},
        // preset searches and the service search
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PP'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("Radio_Stat" = 'PP' COLLATE NOCASE)) ORDER BY rowid)",
         {"KB2", "KE5"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PF'));",
         nullptr,
         {"KA1", "KF6"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PM'));",
         nullptr,
         {"KD4"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='wx'));",
         nullptr,
         {"WXJ39"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='ZZ'));", nullptr, {}},
        // sorts: numeric by val, then text; ties keep the table's order
        {"SELECT * From DefaultTable Order by val(Frequency);",
         R"(SELECT rowid FROM "DefaultTable" ORDER BY val("Frequency"), rowid)",
         {"KC3", "KF6", "KA1", "KB2", "KG7", "WXJ39", "KE5", "KD4"}},
        {"SELECT * From DefaultTable Order by [Frequency];",
         R"(SELECT rowid FROM "DefaultTable" ORDER BY "Frequency" COLLATE NOCASE, rowid)",
         {"KE5", "KD4", "KF6", "KA1", "KB2", "KG7", "WXJ39", "KC3"}},
        {"SELECT * From DefaultTable Order by DBA_Name;",
         nullptr,
         {"KG7", "KC3", "KD4", "KA1", "KF6", "WXJ39", "KB2", "KE5"}},
        {"SELECT * From DefaultTable Order by State;",
         nullptr,
         {"KB2", "KA1", "WXJ39", "KG7", "KC3", "KD4", "KE5", "KF6"}},
        {"SELECT * From DefaultTable Order by City;",
         nullptr,
         {"KA1", "KG7", "KF6", "KD4", "KB2", "KC3", "KE5", "WXJ39"}},
        {"SELECT * From DefaultTable Order by County;",
         nullptr,
         {"KG7", "KC3", "KD4", "KE5", "KB2", "KF6", "KA1", "WXJ39"}},
        {"SELECT * From DefaultTable Order by Radio_Stat;",
         nullptr,
         {"KC3", "KG7", "KA1", "KF6", "KD4", "KB2", "KE5", "WXJ39"}},
        // frequency searches compare val of the stored text
        {"SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) = 162.55;",
         R"(SELECT rowid FROM "DefaultTable" WHERE val("Frequency") = 162.55 ORDER BY rowid)",
         {"WXJ39"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) < 152;",
         nullptr,
         {"KC3", "KF6"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) > 400;",
         nullptr,
         {"KD4", "KE5"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (val([DefaultTable]![Frequency]) >= 150) and "
         "(val([DefaultTable]![Frequency]) <= 160);",
         R"(SELECT rowid FROM "DefaultTable" WHERE (val("Frequency") >= 150) AND (val("Frequency") <= 160) ORDER BY rowid)",
         {"KB2", "KA1", "KF6", "KG7"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (val([DefaultTable]![Frequency]) >= 160) and "
         "(val([DefaultTable]![Frequency]) <= 150);",
         nullptr,
         {}},
        // name searches: exact, contains, starts with; without regard to case
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] = 'Boston'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("City" = 'Boston' COLLATE NOCASE)) ORDER BY rowid)",
         {"KA1", "KG7"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] = 'BOSTON'));",
         nullptr,
         {"KA1", "KG7"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] Like '*ton*'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("City" LIKE '%ton%')) ORDER BY rowid)",
         {"KB2", "KA1", "KC3", "KE5", "KF6", "KG7"}},
        {"Select * From DefaultTable WHERE (([DefaultTable]![City] Like 'Bos*'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("City" LIKE 'Bos%')) ORDER BY rowid)",
         {"KA1", "KG7"}},
        {"Select * From DefaultTable WHERE (([DefaultTable]![DBA_Name] Like 'BOSTON*'));", nullptr, {"KA1"}},
        // an empty search box: every row with a value, never a null one
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![County] Like '**'));",
         nullptr,
         {"KB2", "KA1", "WXJ39", "KC3", "KD4", "KE5", "KF6"}},
        // "%" and "_" typed by the user are plain characters
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![DBA_Name] Like '*100%*'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("DBA_Name" LIKE '%100\%%' ESCAPE '\')) ORDER BY rowid)",
         {"KG7"}},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![DBA_Name] Like '*_*'));",
         nullptr,
         {}},
        // the classic digit and character-list wildcards
        {"Select * From DefaultTable WHERE (([DefaultTable]![Callsign] Like 'K?#'));",
         nullptr,
         {"KB2", "KA1", "KC3", "KD4", "KE5", "KF6", "KG7"}},
        {"Select * From DefaultTable WHERE (([DefaultTable]![Callsign] Like '[!k]*'));", nullptr, {"WXJ39"}},
        {"Select * From DefaultTable WHERE (([DefaultTable]![City] Like '[b-c]*'));",
         nullptr,
         {"KA1", "KF6", "KG7"}},
        // leading-zero removal
        {"Select * From DefaultTable WHERE (([DefaultTable]![Frequency] Like '0*'));",
         R"(SELECT rowid FROM "DefaultTable" WHERE (("Frequency" LIKE '0%')) ORDER BY rowid)",
         {"KE5"}},
        // searches near a place: a latitude band, then the distance, nearest first
        {"SELECT DISTINCTROW * From DefaultTable WHERE (degrees_north([DefaultTable]![Latitude]) Between 42 And "
         "43) and (distance_km([DefaultTable]![Latitude], [DefaultTable]![Longitude], 42.36, -71.06) <= 80) "
         "Order by distance_km([DefaultTable]![Latitude], [DefaultTable]![Longitude], 42.36, -71.06);",
         R"(SELECT rowid FROM "DefaultTable" WHERE (degrees_north("Latitude") BETWEEN 42 AND 43) AND (distance_km("Latitude", "Longitude", 42.36, -71.06) <= 80) ORDER BY distance_km("Latitude", "Longitude", 42.36, -71.06), rowid)",
         {"KA1", "KB2", "WXJ39"}},
        {"SELECT * From DefaultTable WHERE DEGREES_EAST(Longitude) < -72 or degrees_north(Latitude) between 42.3 "
         "and 42.4;",
         nullptr,
         {"KB2", "KA1", "KC3"}},
        // keywords in any case, without the closing ";", combined conditions
        {"select * from [DefaultTable] where not (State = 'MA') and Radio_Stat <> 'PP' order by City desc",
         R"(SELECT rowid FROM "DefaultTable" WHERE NOT ("State" = 'MA' COLLATE NOCASE) AND "Radio_Stat" <> 'PP' COLLATE NOCASE ORDER BY "City" COLLATE NOCASE DESC, rowid)",
         {"KC3", "KD4", "KF6"}},
        // arithmetic SQLite would misread if written as typed: "--" opens a
        // comment there, and "/" divides whole numbers as whole numbers
        {"SELECT * From DefaultTable WHERE --val(Frequency) = 162.55",
         R"(SELECT rowid FROM "DefaultTable" WHERE -(-val("Frequency")) = 162.55 ORDER BY rowid)",
         {"WXJ39"}},
        {"SELECT * From DefaultTable WHERE val(Frequency) / 2 / 3 > 50 And 301 / 2 / 3 > 50",
         R"(SELECT rowid FROM "DefaultTable" WHERE CAST(val("Frequency") AS REAL) / 2 / 3 > 50 AND CAST(301 AS REAL) / 2 / 3 > 50 ORDER BY rowid)",
         {"KD4", "KE5"}},
    };
    // The SQL text is compared only where the case gives one; the rows are checked for every
    // source.
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(c.source);
        if (c.sqlite) {
            EXPECT_EQ(translated(QString::fromUtf8(c.source)).toStdString(), c.sqlite);
        }
        EXPECT_EQ(callsigns(QString::fromUtf8(c.source)), c.rows);
    }
}

// Every malformed source raises the expected number, and none of them, including DELETE and DROP
// TABLE, changes the row count.
TEST_F(SqlDialectTest, MalformedRecordSourcesRaiseRunErrorsAndChangeNothing)
{
    const struct
    {
        const char *source;
        int number;
    } cases[] = {
        // a quote typed into a name search ends the string early
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] = 'O'Brien'));", 3075},
        {"SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] Like '*O'Brien*'));", 3075},
        {"SELECT * From DefaultTable WHERE City = 'Boston", 3075},
        {"SELECT * From DefaultTable WHERE;", 3075},
        {"SELECT * From DefaultTable WHERE City = 'Boston' Radio_Stat = 'PP'", 3075},
        {"SELECT * From DefaultTable WHERE City = #1/1/2000#", 3075},
        {"SELECT * From DefaultTable Order by len(City);", 3075},
        {"SELECT * From DefaultTable WHERE distance_km(Latitude, Longitude, 42) < 5;", 3075},
        {"SELECT * From DefaultTable WHERE distance_km(Latitude, Longitude, 42, -71, 0) < 5;", 3075},
        {"SELECT * From DefaultTable WHERE degrees_north(Latitude, Longitude) > 0;", 3075},
        {"SELECT * From DefaultTable Order by val(Frequency, 2);", 3075},
        {"SELECT * From DefaultTable WHERE degrees_north(Latitude) Between 1;", 3075},
        {"SELECT * From DefaultTable Order by;", 3075},
        // deeper than SQLite's parser goes, as typed or as translated
        {"SELECT * From DefaultTable WHERE ((((((((((((((City = 'Boston'))))))))))))))", 3075},
        {"SELECT * From DefaultTable WHERE City = 'a' = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0 = 0",
         3075},
        {"SELECT * DefaultTable;", 3131},
        {"SELECT Callsign From DefaultTable;", 3131},
        {"SELECT * From [DefaultTable", 3131},
        {"SELECT * From DefaultTable; DROP TABLE DefaultTable", 3131},
        {"SELECT * From DefaultTable WHERE (([DefaultTable]![Town] = 'Boston'));", 3061},
        {"SELECT * From DefaultTable WHERE (([Stations]![City] = 'Boston'));", 3061},
        {"SELECT * From Nowhere;", 3078},
        {"Nowhere", 3078},
        {"DELETE FROM DefaultTable", 3078},
        {"   ", 3078},
    };
    DataSource data;
    data.setDatabaseName(path);
    // 100,000 nested parentheses around one condition must still come back as a RunError numbered
    // 3075.
    const QString deep = QStringLiteral("SELECT * From DefaultTable WHERE ") + QString(100000, u'(') +
                         QStringLiteral("City = 'Boston'") + QString(100000, u')');
    data.setRecordSource(deep);
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3075);
    // SQLite reads a statement only up to a NUL.
    data.setRecordSource(QStringLiteral("SELECT * From DefaultTable WHERE City = 'Bos") + QChar(0) +
                         QStringLiteral("ton'"));
    EXPECT_EQ(errorOf([&] { data.Refresh(); }), 3075);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        data.setRecordSource(QString::fromUtf8(c.source));
        // Any other exception type escapes the try and fails the test; the description must not be
        // empty for any number.
        try {
            data.Refresh();
            ADD_FAILURE() << "no error";
        } catch (const RunError &e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // Still eight rows after every case, so no source altered the table.
    EXPECT_EQ(queryColumn(path, QStringLiteral("SELECT count(*) FROM DefaultTable")), QStringList{"8"});
}

// A syntax error's description must quote the failing expression as typed.
TEST_F(SqlDialectTest, SyntaxErrorsPointAtTheFaultyExpression)
{
    DataSource data;
    data.setDatabaseName(path);
    data.setRecordSource(QStringLiteral(
        "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![City] = 'O'Brien'));"));
    try {
        data.Refresh();
        FAIL() << "no error";
    } catch (const RunError &e) {
        // The description carries the WHERE expression in its original bracket form and the
        // leftover token 'Brien' where parsing broke.
        EXPECT_TRUE(e.description().contains(QStringLiteral("(([DefaultTable]![City] = 'O'Brien'));")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("'Brien'"))) << e.description().toStdString();
    }
    data.setRecordSource(QStringLiteral("SELECT * From DefaultTable WHERE distance_km(Latitude, 42) < 5;"));
    try {
        data.Refresh();
        FAIL() << "no error";
    } catch (const RunError &e) {
        // The whole message is compared, so its wording, the expression quoted from the WHERE
        // clause and the position 1 must match exactly.
        EXPECT_EQ(
            e.description(),
            "Syntax error in query expression 'distance_km(Latitude, 42) < 5;' at position 1: wrong number "
            "of arguments used with function 'distance_km' in expression.");
    }
}

} // namespace
