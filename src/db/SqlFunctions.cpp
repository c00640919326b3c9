/*
 * Provides the SQLite user functions that translated SQL calls, together with the two pieces of
 * work behind them: a UTF-8 reading of val() and the classic Like match. registerOn installs five
 * callbacks on a connection. The callbacks unpack SQLite values, send null on as null, and pass
 * text to valUtf8, classicLike or the Coordinates parsers. valUtf8 tries a fast exact path first,
 * then gathers the number without blanks for from_chars, and falls back to val() on a QString for
 * hexadecimal and octal forms, overlong text and out-of-range values.
 */
#include "db/SqlFunctions.h"

#include "base/Coordinates.h"
#include "base/NumberRules.h"
#include "db/StoreError.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sqlite3.h>

namespace {

void valFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Whole numbers and reals come back as doubles without parsing; any other type is read through
    // its text.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        // No number in no value: null compares with nothing and sorts first.
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER: sqlite3_result_double(context, double(sqlite3_value_int64(argv[0]))); return;
    case SQLITE_FLOAT: sqlite3_result_double(context, sqlite3_value_double(argv[0])); return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int bytes = sqlite3_value_bytes(argv[0]);
        sqlite3_result_double(context, text ? SqlFunctions::valUtf8(text, bytes) : 0.0);
    }
    }
}

void likeFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // As with SQL's own LIKE, a null on either side gives null, which WHERE treats as no match.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto text = [](sqlite3_value *v) {
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return QString::fromUtf8(utf8, sqlite3_value_bytes(v));
    };
    sqlite3_result_int(context, SqlFunctions::classicLike(text(argv[0]), text(argv[1])) ? 1 : 0);
}

// Degrees from a stored coordinate text, or nothing for null and for text
// that is no coordinate.
template <auto Parse> std::optional<double> degreesOf(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!text)
        return std::nullopt;
    return Parse(text, sqlite3_value_bytes(value));
}

template <auto Parse> void degreesFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (const auto degrees = degreesOf<Parse>(argv[0]))
        sqlite3_result_double(context, *degrees);
    else
        sqlite3_result_null(context);
}

// distance_km(latitude text, longitude text, latitude, longitude): null when
// either text is no coordinate, so such a station matches no distance.
void distanceFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // The reference point is checked first, so a null point gives null without parsing either
    // stored text.
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL || sqlite3_value_type(argv[3]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto latitude = degreesOf<Coordinates::parseLatitudeUtf8>(argv[0]);
    if (!latitude) {
        sqlite3_result_null(context);
        return;
    }
    const auto longitude = degreesOf<Coordinates::parseLongitudeUtf8>(argv[1]);
    if (!longitude) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context,
                          Coordinates::greatCircleKm(*latitude, *longitude, sqlite3_value_double(argv[2]),
                                                     sqlite3_value_double(argv[3])));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One character of the value against one pattern element at p; advances p past it.
bool matchOne(QChar c, const QString &pattern, qsizetype &p)
{
    // Each call uses one pattern element: "?" or "#" advances p by one, and a closed list advances
    // it past its "]".
    const QChar k = pattern[p];
    if (k == u'?') {
        ++p;
        return true;
    }
    if (k == u'#') {
        ++p;
        return c.isDigit();
    }
    if (k == u'[') {
        const qsizetype close = pattern.indexOf(u']', p + 1);
        // A list needs at least one character between the brackets: in "[]" the close is at p + 1,
        // so the "[" falls through and is compared as a literal.
        if (close > p + 1) {
            qsizetype i = p + 1;
            // A "!" counts as negation only when something follows it, so "[!]" is a list holding
            // "!".
            const bool negated = pattern[i] == u'!' && close > i + 1;
            if (negated)
                ++i;
            bool found = false;
            const QChar folded = c.toCaseFolded();
            for (; i < close; ++i) {
                // A range needs a character on both sides of "-": in "[a-c]", i sits on 'a', i + 2
                // on 'c', and 'b' lies between them when both are case folded.
                if (i + 2 < close && pattern[i + 1] == u'-') {
                    const QChar lo = pattern[i].toCaseFolded();
                    const QChar hi = pattern[i + 2].toCaseFolded();
                    found = found || (folded >= lo && folded <= hi);
                    i += 2;
                } else {
                    found = found || pattern[i].toCaseFolded() == folded;
                }
            }
            p = close + 1;
            return found != negated;
        }
        // An unclosed "[" stands for itself.
    }
    ++p;
    return k.toCaseFolded() == c.toCaseFolded();
}

} // namespace

void SqlFunctions::registerOn(sqlite3 *db)
{
    // DETERMINISTIC lets SQLite use the results in indexes and reuse them within a query;
    // INNOCUOUS lets schema and trigger code call them.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "val", 1, flags, nullptr, valFunction, nullptr, nullptr, nullptr);
    // Each registration runs only if the earlier ones succeeded, so rc holds the first failure.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "classic_like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "degrees_north", 1, flags, nullptr,
                                        degreesFunction<Coordinates::parseLatitudeUtf8>, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "degrees_east", 1, flags, nullptr,
                                        degreesFunction<Coordinates::parseLongitudeUtf8>, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "distance_km", 4, flags, nullptr, distanceFunction, nullptr,
                                        nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError::fromSqlite(db, rc, QStringLiteral("Registering the store's functions"));
}

double SqlFunctions::valUtf8(const char *text, int bytes)
{
    // Plain "digits[.digits]" of up to 15 significant digits, as nearly every
    // stored frequency is: an exact whole number over an exact power of ten,
    // one correctly rounded division, the same double from_chars gives.
    {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // The mantissa is capped at 15 significant digits, which always fits exactly in a double,
        // and at most 22 decimals, the highest exact power in the table. For example "146.520"
        // gives 146520 / 1e3.
        std::uint64_t mantissa = 0;
        int significant = 0;
        int decimals = 0;
        bool point = false;
        bool digits = false;
        int i = 0;
        for (; i < bytes; ++i) {
            const char c = text[i];
            if (isDigit(c)) {
                digits = true;
                mantissa = mantissa * 10 + std::uint64_t(c - '0');
                // Leading zeros do not count toward the 15, so "0.0001" stays on the fast path. A
                // 16th significant digit breaks out early, and the slow path takes over.
                if (mantissa != 0 && ++significant > 15)
                    break;
                if (point)
                    ++decimals;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        // The fast path is used only when every byte was consumed. Any sign, blank, exponent or
        // second point falls through to the general reading.
        if (i == bytes && digits && decimals <= 22)
            return double(mantissa) / powers[decimals];
    }
    // Gather sign, digits, point and exponent without the blanks, as val() does.
    char buffer[64];
    int n = 0;
    int i = 0;
    const auto skip = [&] {
        while (i < bytes && isBlank(text[i]))
            ++i;
    };
    // put counts every character but stores only the first 64, so an overflow shows up later as n
    // larger than the buffer.
    const auto put = [&](char c) {
        if (n < int(sizeof buffer))
            buffer[n] = c;
        ++n;
    };
    skip();
    if (i < bytes && text[i] == '&')
        return val(QString::fromUtf8(text, bytes)); // hexadecimal and octal forms
    bool negative = false;
    if (i < bytes && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
        skip();
    }
    if (negative)
        put('-');
    bool digits = false;
    // Blanks between digits are skipped, so "1 2.5" is read as 12.5.
    while (i < bytes && isDigit(text[i])) {
        put(text[i++]);
        digits = true;
        skip();
    }
    if (i < bytes && text[i] == '.') {
        put('.');
        ++i;
        skip();
        while (i < bytes && isDigit(text[i])) {
            put(text[i++]);
            digits = true;
            skip();
        }
    }
    if (!digits)
        return 0;
    // "D" marks an exponent just as "E" does, and is written into the buffer as 'e' so that
    // from_chars accepts it.
    if (i < bytes && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        int j = i + 1;
        const int mark = n;
        put('e');
        while (j < bytes && isBlank(text[j]))
            ++j;
        if (j < bytes && (text[j] == '-' || text[j] == '+')) {
            put(text[j++]);
            while (j < bytes && isBlank(text[j]))
                ++j;
        }
        bool expDigits = false;
        while (j < bytes && isDigit(text[j])) {
            put(text[j++]);
            expDigits = true;
            while (j < bytes && isBlank(text[j]))
                ++j;
        }
        // An exponent mark with no digits after it is dropped: "12e" reads as 12, and the scan
        // stops at the mark.
        if (!expDigits)
            n = mark;
    }
    if (n > int(sizeof buffer))
        return val(QString::fromUtf8(text, bytes));
    double value = 0;
    const auto [end, ec] = std::from_chars(buffer, buffer + n, value);
    if (ec != std::errc() || end != buffer + n || !std::isfinite(value))
        return val(QString::fromUtf8(text, bytes)); // out of range: let val() decide
    return value;
}

bool SqlFunctions::classicLike(const QString &value, const QString &pattern)
{
    // Greedy match that backtracks to the last "*" on a mismatch.
    qsizetype v = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starV = 0;
    // The loop keeps the last "*" as starP, with the value position starV where it began. On a
    // mismatch it lets that star swallow one more character. For "abc" against "a*c": the 'b'
    // fails against 'c', v moves to 2, and 'c' then matches.
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starV = v;
            continue;
        }
        qsizetype next = p;
        if (p < pattern.size() && matchOne(value[v], pattern, next)) {
            p = next;
            ++v;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        v = ++starV;
    }
    // Once the value is used up, only trailing stars may remain in the pattern, so "ab" matches
    // "ab**" but not "ab?".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
