#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class StoreConnection;

// A keyset cursor over the result of a record source: the row ids in result
// order are kept, field values are read by row id on demand. Positions are
// 0-based; BOF/EOF lie before the first and after the last row.
class RecordSet
{
public:
    virtual ~RecordSet() = default;

    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool isBOF() const = 0;
    virtual bool isEOF() const = 0;

    virtual int RecordCount() const = 0;
    // -1 at BOF, EOF or on a deleted row.
    virtual int AbsolutePosition() const = 0;
    // Throws RunError 3001 for a position outside the set.
    virtual void setAbsolutePosition(int position) = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int ordinal) const = 0;
    // Ordinal of a field name (compared without case), -1 when unknown.
    virtual int fieldOrdinal(const QString &name) const = 0;

    // The current record's field; during AddNew/Edit the value being edited.
    // Throws RunError 3021 with no current record, 3265 for an unknown field.
    virtual QVariant field(int ordinal) const = 0;
    QVariant field(const QString &name) const;
    // Only between AddNew/Edit and Update; throws 3020 otherwise.
    virtual void setField(int ordinal, const QVariant &value) = 0;
    void setField(const QString &name, const QVariant &value);

    virtual void AddNew() = 0;
    virtual void Edit() = 0;
    // Writes the edit or the new record (appended to the keyset; the record
    // that was current before AddNew stays current).
    virtual void Update() = 0;
    virtual void cancelUpdate() = 0;
    // Removes the current row; the cursor stays on the deleted position until moved.
    virtual void Delete() = 0;

    // Criteria in the dialect's WHERE form, e.g. "Priority = True".
    virtual void FindFirst(const QString &criteria) = 0;
    virtual void FindNext(const QString &criteria) = 0;
    virtual bool NoMatch() const = 0;

    virtual QVariant Bookmark() const = 0;
    virtual void setBookmark(const QVariant &bookmark) = 0;
    // Bookmark of the row written last by Update.
    virtual QVariant lastModified() const = 0;

    // Reads a field of any row without moving the cursor (for grids).
    virtual QVariant valueAt(int position, int ordinal) const = 0;
    virtual bool isReadOnly() const = 0;

    virtual void Close() = 0;
};
