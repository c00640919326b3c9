/*
 * Tests a value index on a text column. The Odd table holds texts where a numeric cast and val()
 * differ or nearly differ. Searches and a sort by val(Frequency) run through DataSource record
 * sources, and their row labels must equal what val(), computed in C++ over every row of the file,
 * selects. The fixture builds a fresh store with one row per odd text, labelled by its position in
 * the list. The tests compare results before and after makeIndex, check that query plans read the
 * index, check that edits made by a plain SQLite connection are still found, and check that a
 * read-only file is searched without the index being created.
 */
#include "store/StationStore.h"

#include "base/NumberRules.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/SqlDialect.h"
#include "db/StoreConnection.h"
#include "db/ValueIndex.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

// Texts where a cast and val() part ways, or nearly: blanks inside numbers,
// signs, letters after digits, exponents, radix forms, empty, null, long
// digit runs, and plain decimals written several ways.
const std::optional<QString> oddTexts[] = {
    "155.07",
    "155.0700",
    "0155.07",
    " 155.07",
    "155 .07",
    "155.07 MHz",
    "155.07MHz",
    "+155.07",
    "-155.07",
    "- 155.07",
    "1.5507e2",
    "15507D-2",
    "100",
    "100.",
    "1e2",
    "&H64",
    "99.9999999999999",
    "99.99999999999999999",
    "100.000000000001",
    ".5",
    "5.",
    "0",
    "",
    "Empty",
    "abc",
    std::nullopt,
    "1.5.3",
    "1,5",
    "16O",
    "150",
    "160",
    "159.9999999999",
    "160.0000000001",
    "012345678901234",
    "123456789012345",
    "1234567890123456",
    "0.1",
    "0.3",
    "453.2000",
    "\t800\n",
    "800",
    "800.0000",
    "69.945411",
    "069.9454110",
    " 69.945411",
    "77.156664782",
    "77.156664782 MHz",
};

// Each test gets its own temporary directory and store file.
class ValueIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        createStationStore(path, {});
        // TEXT affinity keeps numeric-looking values as text, so each odd text is stored exactly
        // as written.
        execOnStore(path, "CREATE TABLE Odd (Frequency TEXT COLLATE NOCASE, Label TEXT)");
        // The label is the text's position in oddTexts, so a label list names the rows
        // unambiguously.
        for (int i = 0; i < int(std::size(oddTexts)); ++i)
            insert(oddTexts[i], QString::number(i));
        source.setDatabaseName(path);
    }

    void insert(const std::optional<QString> &text, const QString &label)
    {
        // Quotes inside a text are doubled to form a SQL literal, and nullopt becomes NULL. The
        // labels are digits and need no escaping.
        const QString value =
            text ? u'\'' + QString(*text).replace(u'\'', "''") + u'\'' : QStringLiteral("NULL");
        execOnStore(path, "INSERT INTO Odd (Frequency, Label) VALUES (" + value + ", '" + label + "')");
    }

    // The labels of the rows a record source gives, in its order.
    QStringList run(const QString &recordSource)
    {
        source.setRecordSource(recordSource);
        // Refresh runs the new record source before the recordset is read.
        source.Refresh();
        RecordSet &records = source.Recordset();
        QStringList labels;
        const int label = records.fieldOrdinal("Label");
        for (int i = 0; i < records.RecordCount(); ++i)
            labels << records.valueAt(i, label).toString();
        return labels;
    }

    // What val() over every row gives, read straight from the file.
    QStringList expected(const std::function<bool(double)> &keep)
    {
        QStringList labels;
        for (const QString &row :
             queryColumn(path, "SELECT Label || '|' || ifnull(Frequency, '~null~') FROM Odd "
                               "ORDER BY rowid")) {
            // section(u'|', 1) takes everything after the first bar, so the texts must contain no
            // bar.
            const QString text = row.section(u'|', 1);
            // Null rows are never kept, because a SQL comparison on null matches nothing.
            if (text != "~null~" && keep(val(text)))
                labels << row.section(u'|', 0, 0);
        }
        return labels;
    }

    // Rows ordered by val(), nulls first, ties by row id.
    QStringList expectedOrder()
    {
        struct Row
        {
            std::optional<double> value;
            qint64 rowid;
            QString label;
        };
        std::vector<Row> rows;
        for (const QString &row : queryColumn(path, "SELECT rowid || '|' || Label || '|' || "
                                                    "ifnull(Frequency, '~null~') FROM Odd")) {
            const QString text = row.section(u'|', 2);
            rows.push_back({text == "~null~" ? std::nullopt : std::optional<double>(val(text)),
                            row.section(u'|', 0, 0).toLongLong(), row.section(u'|', 1, 1)});
        }
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            // Nulls come before any number, and otherwise lower values come first; for example,
            // values {5, null, 2} sort as null, 2, 5. Equal values fall through to rowid order.
            if (a.value != b.value)
                return !a.value || (b.value && *a.value < *b.value);
            return a.rowid < b.rowid;
        });
        QStringList labels;
        for (const Row &r : rows)
            labels << r.label;
        return labels;
    }

    void makeIndex()
    {
        // The index must be absent at the start.
        ASSERT_TRUE(source.lacksIndex("Odd", "Frequency", DataSource::IndexKind::Value));
        source.makeIndex("Odd", "Frequency", DataSource::IndexKind::Value, [] {});
        EXPECT_FALSE(source.lacksIndex("Odd", "Frequency", DataSource::IndexKind::Value));
    }

    // "val(Frequency) op number", alone or with a second bound, as the search
    // dialogs write them.
    struct Search
    {
        // A null op2 means the search has a single bound.
        const char *op, *number, *op2 = nullptr, *number2 = nullptr;
    };
    // Bounds that odd texts sit on or near, and texts whose cast is a
    // rounding step off their val() ("69.945411").
    const std::vector<Search> searches{
        {"=", "155.07"},
        {"=", "100"},
        {"=", "0"},
        {"=", "-155.07"},
        {"=", "69.945411"},
        {"=", "77.156664782"},
        {"<", "100"},
        {">", "800"},
        {">", "-1"},
        {"<=", "0.5"},
        {">=", "160"},
        {">=", "150", "<=", "160"},
        {">=", "160", "<=", "150"},
        {">", "99.9999999999999", "<", "100.000000000001"},
        {">=", "69.945411", "<=", "69.945411"},
        {">", "69.945411", "<", "77.156664782"},
    };

    // The engine reads a number in the query its own way; val() is compared with that.
    double engineNumber(const char *number)
    {
        return queryColumn(path, QStringLiteral("SELECT printf('%!.17g', %1)").arg(number))
            .value(0)
            .toDouble();
    }

    static bool compare(double v, const char *op, double n)
    {
        const QString o = op;
        // Any operator other than =, <, > and <= is treated as >=.
        return o == "=" ? v == n : o == "<" ? v < n : o == ">" ? v > n : o == "<=" ? v <= n : v >= n;
    }

    void expectEveryKindAsVal(const char *when)
    {
        SCOPED_TRACE(when);
        for (const Search &s : searches) {
            const auto term = [](const char *op, const char *number) {
                // The bracket-and-bang form is how the search dialogs write the term, so the
                // dialect's translation is exercised too.
                return QStringLiteral("(val([Odd]![Frequency]) %1 %2)").arg(op, number);
            };
            QString where = term(s.op, s.number);
            const double n = engineNumber(s.number);
            // n2 is read only when a second bound exists.
            const double n2 = s.op2 ? engineNumber(s.number2) : 0;
            if (s.op2)
                where += " and " + term(s.op2, s.number2);
            SCOPED_TRACE(where.toStdString());
            EXPECT_EQ(run("SELECT DISTINCTROW * From Odd WHERE " + where + u';'), expected([&](double v) {
                          return compare(v, s.op, n) && (!s.op2 || compare(v, s.op2, n2));
                      }));
        }
        // The sort must match val() order with nulls first and ties by rowid.
        EXPECT_EQ(run("SELECT * From Odd Order by val(Frequency);"), expectedOrder());
    }

    QTemporaryDir dir;
    // path is built from dir, so dir must be declared before it.
    QString path = dir.filePath("odd.mdb");
    DataSource source;
};

} // namespace

TEST_F(ValueIndexTest, IndexedSearchesAndSortGiveWhatValGivesOverTheWholeTable)
{
    // The same checks run without and then with the index, so the index must not change any
    // result.
    expectEveryKindAsVal("without the index");
    makeIndex();
    expectEveryKindAsVal("with the index");
}

// The searches read the index, not the table.
TEST_F(ValueIndexTest, SearchesAndTheSortReadTheIndex)
{
    makeIndex();
    auto connection = StoreConnection::open(path, StoreConnection::Kind::Sqlite);
    const auto lookup = [&](const QString &name) { return connection->table(name); };
    const auto plan = [&](const QString &sql) {
        sqlite3_stmt *stmt = nullptr;
        // Column 3 of an EXPLAIN QUERY PLAN row is its detail text.
        EXPECT_EQ(sqlite3_prepare_v2(connection->db(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1,
                                     &stmt, nullptr),
                  SQLITE_OK);
        QStringList details;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            details << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return details.join(" / ");
    };
    for (const Search &s : searches) {
        QString where = QStringLiteral("val([Odd]![Frequency]) %1 %2").arg(s.op, s.number);
        if (s.op2)
            where += QStringLiteral(" and val([Odd]![Frequency]) %1 %2").arg(s.op2, s.number2);
        const SqlDialect::Source source =
            SqlDialect::translateSource("SELECT * From Odd WHERE " + where, lookup);
        // Each range query must avoid any table scan and name the value index at least twice in
        // its plan.
        const QString details = plan(ValueIndex::rangeSql(source));
        SCOPED_TRACE(details.toStdString());
        EXPECT_EQ(details.count("SCAN"), 0);
        EXPECT_GE(details.count("USING INDEX Odd_Frequency_value"), 2);
    }
    const SqlDialect::Source sorted =
        SqlDialect::translateSource("SELECT * From Odd Order by val(Frequency)", lookup);
    const QString details = plan(ValueIndex::orderSql(sorted));
    EXPECT_TRUE(details.contains("USING INDEX Odd_Frequency_value")) << details.toStdString();
    // A temporary b-tree would mean a separate sort step, so its absence shows the order comes
    // from the index.
    EXPECT_FALSE(details.contains("TEMP B-TREE")) << details.toStdString();
}

// A plain SQLite connection, without the program's functions, can change
// every row of an indexed file; the searches then see the changes.
TEST_F(ValueIndexTest, FileEditedByOtherToolsAfterIndexingSearchesRight)
{
    makeIndex();
    // The source is closed so it holds nothing open while another connection writes the file.
    source.Close();
    sqlite3 *db = nullptr;
    // No functions are registered on this connection, so every edit must succeed with built-in SQL
    // alone.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const char *const edits[] = {
        "INSERT INTO Odd (Frequency, Label) VALUES ('155.070', 'new plain'), ('155.07 kHz', 'new odd'), (NULL, 'new "
        "null')",
        "UPDATE Odd SET Frequency = '800.5' WHERE Frequency = '155.0700'",
        "UPDATE Odd SET Frequency = '155.07' WHERE Frequency = 'abc'",
        "UPDATE Odd SET Frequency = 'Empty' WHERE Frequency = '160'",
        "DELETE FROM Odd WHERE Frequency IN ('0155.07', '100.', '')",
    };
    for (const char *sql : edits)
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    sqlite3_stmt *check = nullptr;
    // The file must still pass the engine's own consistency check after the outside edits.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    // The index is still reported as present after the edits.
    EXPECT_FALSE(source.lacksIndex("Odd", "Frequency", DataSource::IndexKind::Value));
    expectEveryKindAsVal("after the edits");
}

// A file that cannot be written is searched by val() over every row.
TEST_F(ValueIndexTest, ReadOnlyFileIsSearchedWithoutTheIndex)
{
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Some users can still write a file without write permission, and the test cannot run for
    // them.
    if (QFile(path).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "the file stays writable for this user";
    // lacksIndex reports false here even though the file holds no index.
    EXPECT_FALSE(source.lacksIndex("Odd", "Frequency", DataSource::IndexKind::Value));
    expectEveryKindAsVal("read-only");
    // An empty list shows that nothing was added to the file and the searches above ran without an
    // index.
    EXPECT_TRUE(queryColumn(path, "SELECT name FROM sqlite_master WHERE type = 'index'").isEmpty());
}
