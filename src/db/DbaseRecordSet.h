#pragma once

#include "db/RecordSet.h"

#include <memory>

class DbaseFile;
class KeysetRecordSet;
class StoreConnection;

// A whole dBase table read straight from its file, record by record as the
// cursor reaches it: a table of a million stations is walked without a copy
// of it in memory. Read-only; deleted records are not part of it. Finds run
// on the connection's copy of the table, made at the first find.
class DbaseRecordSet : public RecordSet
{
public:
    // Throws RunError 3078 for a missing table, 3024/3051/3165 for a file that cannot be read.
    DbaseRecordSet(std::shared_ptr<StoreConnection> connection, const QString &tableName);
    ~DbaseRecordSet() override;

    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool isBOF() const override;
    bool isEOF() const override;

    int RecordCount() const override;
    int AbsolutePosition() const override;
    void setAbsolutePosition(int position) override;

    int fieldCount() const override;
    QString fieldName(int ordinal) const override;
    int fieldOrdinal(const QString &name) const override;

    using RecordSet::field;
    using RecordSet::setField;
    QVariant field(int ordinal) const override;
    void setField(int ordinal, const QVariant &value) override;

    void AddNew() override;
    void Edit() override;
    void Update() override;
    void cancelUpdate() override {}
    void Delete() override;

    void FindFirst(const QString &criteria) override;
    void FindNext(const QString &criteria) override;
    bool NoMatch() const override { return m_noMatch; }

    QVariant Bookmark() const override;
    void setBookmark(const QVariant &bookmark) override;
    QVariant lastModified() const override { return QVariant(); }

    QVariant valueAt(int position, int ordinal) const override;
    bool isReadOnly() const override { return true; }

    void Close() override;

private:
    void requireOpen() const;
    void requireField(int ordinal) const;
    void requireCurrent() const;
    [[noreturn]] void refuseWrite() const;
    const char *rawAt(int position) const;
    void findFrom(int position, const QString &criteria);

    std::shared_ptr<StoreConnection> m_connection;
    QString m_table;
    std::unique_ptr<DbaseFile> m_file;
    QStringList m_names;
    QVector<int> m_live; // record numbers by position; empty when none is deleted
    int m_count = 0;
    int m_position = -1; // -1 before the first, m_count after the last
    bool m_noMatch = false;
    bool m_closed = false;
    mutable int m_cachedPosition = -1;
    mutable QByteArray m_cachedRow;
    std::unique_ptr<KeysetRecordSet> m_finder;
};
