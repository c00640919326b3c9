#pragma once

#include "db/KeySet.h"
#include "db/RecordSet.h"
#include "db/SqlDialect.h"
#include "db/Statement.h"

#include <QHash>
#include <map>
#include <memory>
#include <unordered_map>

class StoreConnection;

// The record set of a data source: the keyset cursor over one table of a
// store. Rows are read by row id when asked for and kept in a small cache
// that every write through the connection invalidates.
class KeysetRecordSet : public RecordSet
{
public:
    // Runs the record source once and keeps its row ids; stands on the first row.
    KeysetRecordSet(std::shared_ptr<StoreConnection> connection, SqlDialect::Source source);
    KeysetRecordSet(KeysetRecordSet &&) = default;
    KeysetRecordSet &operator=(KeysetRecordSet &&) = default;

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
    void cancelUpdate() override;
    void Delete() override;

    void FindFirst(const QString &criteria) override;
    void FindNext(const QString &criteria) override;
    bool NoMatch() const override { return m_noMatch; }

    QVariant Bookmark() const override;
    void setBookmark(const QVariant &bookmark) override;
    QVariant lastModified() const override { return m_lastModified; }

    QVariant valueAt(int position, int ordinal) const override;
    bool isReadOnly() const override;

    void Close() override;

    // The translated record source, for diagnostics.
    const SqlDialect::Source &source() const { return m_source; }

private:
    using Row = QVector<QVariant>;
    enum class Where { Bof, Row, Eof };
    enum class EditMode { None, Editing, Adding };

    // The rows of the source in result order.
    std::vector<qint64> readKeys(sqlite3 *db) const;
    void requireOpen() const;
    void requireField(int ordinal) const;
    void requireCurrent() const;
    void requireWritable() const;
    // Row values by row id, null when the row no longer exists.
    const Row *row(qint64 rowid) const;
    const Row &currentRow() const;
    // The row if it is cached and still current, else null.
    const Row *cachedRow(qint64 rowid) const;
    // One field of the current row read on its own (a walk that looks at one
    // field of each record need not convert the others).
    QVariant currentField(int ordinal) const;
    QVariant converted(int ordinal, const QVariant &value) const;
    void findAfter(int slot, const QString &criteria);
    void write(Statement &statement);

    std::shared_ptr<StoreConnection> m_connection;
    SqlDialect::Source m_source;
    KeySet m_keys;
    Where m_where = Where::Bof;
    int m_slot = -1;
    EditMode m_edit = EditMode::None;
    Row m_buffer;
    QVector<bool> m_dirty;
    QVector<int> m_changed; // the dirty fields at Update, kept to save allocations
    bool m_noMatch = false;
    QVariant m_lastModified;
    bool m_closed = false;

    mutable Statement m_readRow;
    mutable QHash<qint64, Row> m_cache;
    mutable quint64 m_cacheStamp = 0;
    // Statements that read one field alone, by ordinal, and the last field so
    // read: read again it is kept, but another field of the same row reads
    // the whole row.
    mutable std::vector<Statement> m_readField;
    mutable bool m_singleRead = false;
    mutable qint64 m_singleRowid = 0;
    mutable quint64 m_singleStamp = 0;
    mutable int m_singleOrdinal = -1;
    mutable QVariant m_singleValue;
    Statement m_delete;

    QString m_findCriteria; // the criteria m_find was prepared for
    Statement m_find;
    // Prepared INSERT/UPDATE texts, kept: a bulk fill repeats the same few.
    std::map<QString, Statement> m_writes;
    // INSERTs by the set of fields they write (bit n for field n).
    std::unordered_map<quint64, Statement> m_inserts;
    Statement &writeStatement(const QString &sql);
    bool m_findByRowid = false;
};
