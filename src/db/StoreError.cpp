/*
 * Turns failed SQLite calls, and misuse of the record sets, into RunError values that carry the
 * StoreError numbers and the words shown to the user. fromSqlite sorts a failure by SQLite's
 * primary result code and tells constraint failures apart by the extended code. Each other
 * function builds one fixed error, so both kinds of record set report a fault in the same words.
 */
#include "db/StoreError.h"

#include <sqlite3.h>

namespace {

// A CHECK constraint whose name starts with this refuses an empty string, and the rest of its name
// is the field.
const QString zeroLengthPrefix = QStringLiteral("zero_length_");

// "CHECK constraint failed: zero_length_Frequency" names the field after the prefix.
QString zeroLengthField(const QString &message)
{
    // Example: in "CHECK constraint failed: zero_length_Frequency" the scan starts after the
    // prefix and runs to the end of the message, giving "Frequency"; an empty result means there
    // is no prefix or no name after it.
    const qsizetype at = message.indexOf(zeroLengthPrefix);
    if (at < 0)
        return QString();
    qsizetype end = at + zeroLengthPrefix.size();
    // Letters, digits and underscores make up the name; any other character, such as a space or a
    // quote, ends it.
    while (end < message.size() && (message[end].isLetterOrNumber() || message[end] == u'_'))
        ++end;
    return message.mid(at + zeroLengthPrefix.size(), end - at - zeroLengthPrefix.size());
}

} // namespace

RunError StoreError::fromSqlite(sqlite3 *db, int rc, const QString &context)
{
    // With a connection, the message is that connection's latest error text; without one, only the
    // generic text for rc is available.
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString detail = context.isEmpty() ? message : context + QStringLiteral(": ") + message;
    // The low byte of an extended result code is its primary code, so SQLITE_CONSTRAINT_UNIQUE
    // lands in the SQLITE_CONSTRAINT case; inside a case the full rc tells the kinds apart.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_CHECK) {
            const QString field = zeroLengthField(message);
            // A CHECK failure that is not a zero_length_ constraint falls through to the generic
            // refusal below.
            if (!field.isEmpty())
                return RunError(
                    ZeroLength,
                    QStringLiteral(
                        "Field '%1' cannot be a zero-length string. Enter a value or leave the field empty.")
                        .arg(field));
        }
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return RunError(Duplicate,
                            QStringLiteral("The record would duplicate a value that must be unique (") +
                                detail + u')');
        return RunError(Engine, QStringLiteral("A value was refused by the table (") + detail + u')');
    case SQLITE_READONLY:
        return RunError(ReadOnly,
                        QStringLiteral("Cannot update: the database is read-only (") + detail + u')');
    case SQLITE_FULL: return RunError(DiskFull, QStringLiteral("Not enough space on disk (") + detail + u')');
    // A busy or locked file reports CannotOpen, because the caller cannot get at it, but the words
    // say that another program holds it.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RunError(CannotOpen,
                        QStringLiteral("The database is locked by another program (") + detail + u')');
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return RunError(CannotOpen, QStringLiteral("The database file cannot be opened (") + detail + u')');
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return RunError(UnrecognizedFormat, QStringLiteral("Unrecognized database format (") + detail + u')');
    default: return RunError(Engine, QStringLiteral("Database engine error (") + detail + u')');
    }
}

RunError StoreError::recordSetClosed()
{
    return RunError(Engine, QStringLiteral("The record set is closed."));
}

RunError StoreError::noSuchField(int ordinal, const QString &table, qsizetype fieldCount)
{
    return RunError(
        ItemNotFound,
        QStringLiteral("Item not found in this collection: field %1 of the table '%2', which has %3 fields.")
            .arg(ordinal)
            .arg(table)
            .arg(fieldCount));
}

RunError StoreError::noCurrentRecord()
{
    return RunError(NoCurrentRecord, QStringLiteral("No current record."));
}

RunError StoreError::readOnlyTable(const QString &table)
{
    return RunError(ReadOnly,
                    QStringLiteral("Cannot update: the dBase table '%1' is opened read-only.").arg(table));
}

// The empty, past-last and before-first cases share NoCurrentRecord and differ only in their
// words.
RunError StoreError::emptyRecordSet()
{
    return RunError(NoCurrentRecord, QStringLiteral("No current record: the record set is empty."));
}

RunError StoreError::pastLastRecord()
{
    return RunError(NoCurrentRecord, QStringLiteral("No current record: already past the last record."));
}

RunError StoreError::beforeFirstRecord()
{
    return RunError(NoCurrentRecord, QStringLiteral("No current record: already before the first record."));
}

// An out-of-range position is reported as a bad argument, not as a missing current record.
RunError StoreError::noRecordAt(int position, int count)
{
    return RunError(InvalidArgument,
                    QStringLiteral("Invalid argument: there is no record at position %1 of %2.")
                        .arg(position)
                        .arg(count));
}

RunError StoreError::invalidBookmark()
{
    return RunError(InvalidArgument, QStringLiteral("Not a valid bookmark for this record set."));
}

// This and updateWithoutEdit share one number, since both mean that no AddNew or Edit is pending.
RunError StoreError::fieldChangedOutsideEdit()
{
    return RunError(UpdateWithoutEdit,
                    QStringLiteral("A field can only be changed between AddNew or Edit and Update."));
}

RunError StoreError::updateWithoutEdit()
{
    return RunError(UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
}

RunError StoreError::recordDeletedByOtherUser()
{
    return RunError(RecordDeleted,
                    QStringLiteral("The current record has been deleted by another user of the database."));
}

RunError StoreError::fileNotFound(const QString &path)
{
    return RunError(FileNotFound, QStringLiteral("Could not find the file %1.").arg(path));
}

// A commit or rollback without a matching begin has no number of its own and reports Engine.
RunError StoreError::commitWithoutBegin()
{
    return RunError(Engine, QStringLiteral("CommitTrans was used without BeginTrans."));
}

RunError StoreError::rollbackWithoutBegin()
{
    return RunError(Engine, QStringLiteral("Rollback was used without BeginTrans."));
}
