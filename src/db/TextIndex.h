#pragma once

#include <QString>

struct sqlite3;

// A plain index on a text field. The station texts are NOCASE columns, so it
// sorts without case and serves "=" and the LIKE of a pattern that starts
// with text ("Police%") alike.
class TextIndex
{
public:
    static QString name(const QString &table, const QString &field);
    static QString createSql(const QString &table, const QString &field);
    // True when an index of that name is there as createSql makes it.
    static bool exists(sqlite3 *db, const QString &table, const QString &field);
};
