/*
 * Checks that the SQL val() registered by SqlFunctions gives exactly the same double as the
 * program's val() on a QString, and as SqlFunctions::valUtf8 on the raw bytes. The texts cover
 * blanks, signs, exponent letters, radix prefixes, overflow and underflow, non-ASCII bytes and
 * long digit runs. One prepared statement is bound, stepped and reset for each text. A second
 * query checks that stored numbers and nulls pass through val().
 */
#include "base/NumberRules.h"
#include "db/SqlFunctions.h"

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The SQL val() must give exactly what val() gives everywhere else in the program.
TEST(SqlValTest, SqlValAgreesWithTheClassicVal)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    SqlFunctions::registerOn(db);
    sqlite3_stmt *query = nullptr;
    // The text is bound to ?1 rather than spliced into the SQL, so quotes and control characters
    // need no escaping.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT val(?1)", -1, &query, nullptr), SQLITE_OK);

    // "7\xc2\xa0" and "8" are two adjacent literals joined into one text; written as one literal,
    // the 8 would be read as part of the hex escape.
    const char *const texts[] = {
        "162.5500",
        "0460.1250",
        " 1 2 3",
        "-5",
        "- 5",
        "+ 7",
        "+-7",
        "1e3",
        "1E+3",
        "2D2",
        "2.5e",
        "1e-",
        "12abc",
        "abc",
        "",
        " ",
        ".5",
        "5.",
        "-.5",
        "1.5.3",
        "1 . 5",
        "1e 3",
        "\t42\n",
        "42 MHz",
        "&H1F",
        "&O17",
        "&HFFFF",
        "&X12",
        "1e400",
        "-1e400",
        "1e-400",
        "1e-310",
        "\xd9\xa1\xd9\xa2",
        "7\xc2\xa0"
        "8",
        "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "0.1000000000000000055511151231257827",
        "9007199254740993",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // SQLITE_STATIC is enough because the literals outlive the step, and -1 makes the engine
        // measure each text up to its NUL.
        sqlite3_bind_text(query, 1, text, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        const double expected = val(QString::fromUtf8(text));
        // The comparison is exact equality, not a tolerance, because the functions must agree to
        // the last bit.
        EXPECT_EQ(sqlite3_column_double(query, 0), expected);
        // valUtf8 takes an explicit byte count, which strlen supplies here.
        EXPECT_EQ(SqlFunctions::valUtf8(text, int(strlen(text))), expected);
        // The reset lets the same statement step again, and the next bind replaces the parameter.
        sqlite3_reset(query);
    }

    // Numbers stand for themselves; a null stays null, so it matches no comparison.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (v); INSERT INTO t VALUES (5), (2.5), (NULL)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt *column = nullptr;
    // quote() shows the storage class of the result, so the expected "5.0" shows that the integer
    // 5 comes back as a real, and "NULL" shows that null does not turn into 0.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT quote(val(v)) FROM t ORDER BY rowid", -1, &column, nullptr),
              SQLITE_OK);
    QStringList values;
    while (sqlite3_step(column) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(column, 0))));
    EXPECT_EQ(values, (QStringList{"5.0", "2.5", "NULL"}));

    sqlite3_finalize(column);
    sqlite3_finalize(query);
    sqlite3_close(db);
}

} // namespace
