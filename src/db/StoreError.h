#pragma once

#include "base/RunError.h"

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

    // Failures both kinds of record set (and the connections under them) report in the same words.
    static RunError recordSetClosed();
    static RunError noSuchField(int ordinal, const QString &table, qsizetype fieldCount);
    static RunError noCurrentRecord();
    static RunError readOnlyTable(const QString &table);
    static RunError emptyRecordSet();
    static RunError pastLastRecord();
    static RunError beforeFirstRecord();
    static RunError noRecordAt(int position, int count);
    static RunError invalidBookmark();
    static RunError fieldChangedOutsideEdit();
    static RunError updateWithoutEdit();
    static RunError recordDeletedByOtherUser();
    static RunError fileNotFound(const QString &path);
    static RunError commitWithoutBegin();
    static RunError rollbackWithoutBegin();
};
