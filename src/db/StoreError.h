#pragma once

#include "app/RunError.h"

struct sqlite3;

// The engine numbers the store raises, modeled on the classic engine's, and
// the mapping of SQLite's failures onto them.
class StoreError
{
public:
    enum : int {
        Engine = 3000,
        InvalidArgument = 3001,
        UpdateWithoutEdit = 3020,
        NoCurrentRecord = 3021,
        Duplicate = 3022,
        FileNotFound = 3024,
        DiskFull = 3026,
        ReadOnly = 3027,
        CannotOpen = 3051,
        UnknownName = 3061,
        ExpressionSyntax = 3075,
        TableNotFound = 3078,
        FromSyntax = 3131,
        DbaseDamaged = 3165,
        RecordDeleted = 3167,
        ItemNotFound = 3265,
        ZeroLength = 3315,
        UnrecognizedFormat = 3343,
    };

    // A failed SQLite call; context says what was being done (and on which file).
    static RunError fromSqlite(sqlite3 *db, int rc, const QString &context);
};
