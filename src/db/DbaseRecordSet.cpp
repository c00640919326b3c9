/*
 * Presents one dBase table as a read-only record set. Positions 0 to m_count - 1 count only live
 * records; when any records are deleted, m_live maps each position to its number in the file.
 * Field values are decoded on demand from one copied row. Searches go to a KeysetRecordSet over
 * the connection's copy of the same table, and the position it finds is taken over. Every write
 * call throws.
 */
#include "db/DbaseRecordSet.h"

#include "db/DbaseFile.h"
#include "db/KeysetRecordSet.h"
#include "db/SqlDialect.h"
#include "db/StoreConnection.h"
#include "db/StoreError.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>

DbaseRecordSet::DbaseRecordSet(std::shared_ptr<StoreConnection> connection, const QString &tableName)
    : m_connection(std::move(connection))
{
    const QString path = m_connection->dbaseFile(tableName);
    // The table name is the file name without its four-character extension.
    m_table = QFileInfo(path).fileName().chopped(4);
    m_file = std::make_unique<DbaseFile>(path);
    // Duplicate names are told apart as the connection's copy of the table does.
    for (const DbaseFile::Field &f : m_file->fields()) {
        QString name = f.name;
        // Names are compared without case: a second "NAME" becomes "NAME_2" and a third "NAME_3".
        for (int n = 2; m_names.contains(name, Qt::CaseInsensitive); ++n)
            name = f.name + u'_' + QString::number(n);
        m_names.append(name);
    }
    // m_live stays empty when nothing is deleted, so a position is then the record number. With 5
    // records and {1, 3} deleted, the walk gives m_live {0, 2, 4} and m_count 3.
    const QVector<int> deleted = m_file->deletedRecords();
    m_count = m_file->recordCount() - int(deleted.size());
    if (!deleted.isEmpty()) {
        m_live.reserve(m_count);
        int next = 0;
        for (int r = 0; r < m_file->recordCount(); ++r) {
            if (next < deleted.size() && deleted[next] == r)
                ++next;
            else
                m_live.append(r);
        }
    }
    // A new set stands on its first record, or at -1 when it is empty.
    m_position = m_count > 0 ? 0 : -1;
}

DbaseRecordSet::~DbaseRecordSet() = default;

void DbaseRecordSet::requireOpen() const
{
    if (m_closed)
        throw StoreError::recordSetClosed();
}

void DbaseRecordSet::requireField(int ordinal) const
{
    requireOpen();
    if (ordinal < 0 || ordinal >= m_names.size())
        throw StoreError::noSuchField(ordinal, m_table, m_names.size());
}

// Does not check m_closed; its callers call requireOpen first.
void DbaseRecordSet::requireCurrent() const
{
    if (m_position < 0 || m_position >= m_count)
        throw StoreError::noCurrentRecord();
}

void DbaseRecordSet::refuseWrite() const
{
    requireOpen();
    throw StoreError::readOnlyTable(m_table);
}

void DbaseRecordSet::MoveFirst()
{
    requireOpen();
    if (m_count == 0)
        throw StoreError::emptyRecordSet();
    m_position = 0;
}

void DbaseRecordSet::MoveLast()
{
    requireOpen();
    if (m_count == 0)
        throw StoreError::emptyRecordSet();
    m_position = m_count - 1;
}

void DbaseRecordSet::MoveNext()
{
    requireOpen();
    if (isEOF())
        throw StoreError::pastLastRecord();
    // The position can reach m_count, which is EOF; MovePrevious can likewise reach -1, which is
    // BOF.
    ++m_position;
}

void DbaseRecordSet::MovePrevious()
{
    requireOpen();
    if (isBOF())
        throw StoreError::beforeFirstRecord();
    --m_position;
}

bool DbaseRecordSet::isBOF() const
{
    return m_count == 0 || m_position < 0;
}

bool DbaseRecordSet::isEOF() const
{
    return m_count == 0 || m_position >= m_count;
}

int DbaseRecordSet::RecordCount() const
{
    requireOpen();
    return m_count;
}

int DbaseRecordSet::AbsolutePosition() const
{
    requireOpen();
    // Returns -1 at BOF or EOF.
    return m_position >= 0 && m_position < m_count ? m_position : -1;
}

void DbaseRecordSet::setAbsolutePosition(int position)
{
    requireOpen();
    if (position < 0 || position >= m_count)
        throw StoreError::noRecordAt(position, m_count);
    m_position = position;
}

int DbaseRecordSet::fieldCount() const
{
    requireOpen();
    return int(m_names.size());
}

QString DbaseRecordSet::fieldName(int ordinal) const
{
    requireField(ordinal);
    return m_names[ordinal];
}

int DbaseRecordSet::fieldOrdinal(const QString &name) const
{
    requireOpen();
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Caches one row by position. m_cachedPosition is set to -1 before the read, so a read that throws
// leaves the cache marked empty.
const char *DbaseRecordSet::rawAt(int position) const
{
    if (position != m_cachedPosition) {
        // A copy: the library's buffer changes with any read of the file.
        m_cachedPosition = -1;
        const char *raw = m_file->rawRecord(m_live.isEmpty() ? position : m_live[position]);
        m_cachedRow.resize(m_file->recordLength());
        std::memcpy(m_cachedRow.data(), raw, size_t(m_cachedRow.size()));
        m_cachedPosition = position;
    }
    return m_cachedRow.constData();
}

QVariant DbaseRecordSet::field(int ordinal) const
{
    requireField(ordinal);
    requireCurrent();
    return m_file->fieldValue(rawAt(m_position), ordinal);
}

void DbaseRecordSet::setField(int ordinal, const QVariant &)
{
    requireField(ordinal);
    // The check runs first so that a bad ordinal is reported before the refused edit.
    throw StoreError::fieldChangedOutsideEdit();
}

void DbaseRecordSet::AddNew()
{
    refuseWrite();
}

void DbaseRecordSet::Edit()
{
    refuseWrite();
}

void DbaseRecordSet::Update()
{
    requireOpen();
    // No edit can ever be begun, so Update always reports that none is open.
    throw StoreError::updateWithoutEdit();
}

void DbaseRecordSet::Delete()
{
    refuseWrite();
}

// The finder is built on the first search and kept. A negative position starts a FindFirst;
// otherwise the search continues after that position. When nothing matches, m_position is left
// unchanged.
void DbaseRecordSet::findFrom(int position, const QString &criteria)
{
    requireOpen();
    if (!m_finder) {
        // The connection's copy holds the live records in the file's order, so positions agree.
        StoreConnection &connection = *m_connection;
        m_finder = std::make_unique<KeysetRecordSet>(
            m_connection, SqlDialect::translateSource(m_table, [&connection](const QString &name) {
                return connection.table(name);
            }));
    }
    if (position < 0) {
        m_finder->FindFirst(criteria);
    } else {
        m_finder->setAbsolutePosition(position);
        m_finder->FindNext(criteria);
    }
    m_noMatch = m_finder->NoMatch();
    if (!m_noMatch)
        m_position = m_finder->AbsolutePosition();
}

void DbaseRecordSet::FindFirst(const QString &criteria)
{
    findFrom(-1, criteria);
}

void DbaseRecordSet::FindNext(const QString &criteria)
{
    // At EOF no search runs and NoMatch is set. At BOF, a position of -1 makes the search start
    // from the first record.
    if (m_position >= m_count) {
        requireOpen();
        m_noMatch = true;
        return;
    }
    findFrom(m_position, criteria);
}

QVariant DbaseRecordSet::Bookmark() const
{
    requireOpen();
    requireCurrent();
    // The bookmark is the live position itself.
    return qlonglong(m_position);
}

void DbaseRecordSet::setBookmark(const QVariant &bookmark)
{
    requireOpen();
    bool ok = false;
    const qlonglong position = bookmark.toLongLong(&ok);
    if (!ok || position < 0 || position >= m_count)
        throw StoreError::invalidBookmark();
    m_position = int(position);
}

// Reads any position without moving the current record, but shares the row cache with field().
QVariant DbaseRecordSet::valueAt(int position, int ordinal) const
{
    requireField(ordinal);
    if (position < 0 || position >= m_count)
        throw StoreError::noRecordAt(position, m_count);
    return m_file->fieldValue(rawAt(position), ordinal);
}

// Releases the file and the finder; m_closed makes later calls throw.
void DbaseRecordSet::Close()
{
    m_closed = true;
    m_finder.reset();
    m_file.reset();
    m_cachedPosition = -1;
    m_cachedRow.clear();
    m_position = -1;
}
