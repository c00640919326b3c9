#pragma once

#include <QString>

struct sqlite3;

// The classic functions that translated SQL calls, registered on every store
// connection: val(text) and classic_like(value, pattern); and for searches by
// place, degrees_north(text) and degrees_east(text) (degrees, or null for text
// that is no coordinate) and distance_km(latitude text, longitude text,
// latitude, longitude) (great-circle km, or null).
class SqlFunctions
{
public:
    // Throws RunError when SQLite refuses a registration.
    static void registerOn(sqlite3 *db);

    // val() of UTF-8 text with the results of val(const QString &), without
    // building a QString for the common plain numbers.
    static double valUtf8(const char *text, int bytes);

    // The classic Like without case: "*" any run, "?" any character, "#" a
    // digit, "[abc]", "[a-z]" and "[!abc]" character lists.
    static bool classicLike(const QString &value, const QString &pattern);
};
