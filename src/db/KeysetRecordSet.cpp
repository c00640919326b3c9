/*
 * Implements a keyset cursor: the constructor runs the record source once for its row ids, held in
 * a KeySet, and each field is then read by row id through prepared statements. Reads go through a
 * row cache keyed by row id and a one-field memo, both checked against the connection's change
 * stamp, while writes go through write(), which calls noteChange on the connection. Edits are
 * staged in m_buffer with dirty flags between Edit() or AddNew() and Update(). A deleted row keeps
 * its slot, so the cursor can stay on it after Delete() until it moves. Close() releases all kept
 * statements.
 */
#include "db/KeysetRecordSet.h"

#include "base/NumberRules.h"
#include "db/StoreConnection.h"
#include "db/StoreError.h"
#include "db/ValueIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace {

// Rows kept for the grids; the cache starts over when it is full.
constexpr int cachedRows = 4096;

RunError typeMismatch(const FieldDef &field, const QVariant &value)
{
    return RunError(RunError::TypeMismatch,
                    QStringLiteral("The value '%1' does not fit the field '%2', which holds numbers.")
                        .arg(value.toString(), field.name));
}

// A number as text, the way the classic conversion writes it ("154.43", "1E+20").
QString numberText(double v)
{
    // Whole values below 1e15 are written as integers, so 3.0 becomes "3"; others take 15
    // significant digits with the exponent letter uppercased, so 1e20 becomes "1E+20".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15).toUpper();
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// The number a value stands for; false when it is text that is no number.
bool numberOf(const QVariant &value, double *number, bool *blank)
{
    *blank = false;
    // True counts as -1 and false as 0, so a yes/no value stored into a number field becomes -1 or
    // 0.
    if (value.typeId() == QMetaType::Bool) {
        *number = value.toBool() ? -1 : 0;
        return true;
    }
    if (isNumber(value)) {
        *number = value.toDouble();
        return true;
    }
    const QString text = value.toString().trimmed();
    // Blank text counts as a number too, flagged through *blank, so callers can store null (or
    // false for a yes/no field) instead of failing.
    if (text.isEmpty()) {
        *blank = true;
        return true;
    }
    if (!IsNumeric(text))
        return false;
    // Text that IsNumeric accepts reaches val with every comma and dollar sign removed: "1,234" is
    // passed on as "1234".
    QString plain = text;
    plain.remove(u',').remove(u'$');
    *number = val(plain);
    return true;
}

} // namespace

KeysetRecordSet::KeysetRecordSet(std::shared_ptr<StoreConnection> connection, SqlDialect::Source source)
    : m_connection(std::move(connection)), m_source(std::move(source))
{
    sqlite3 *db = m_connection->db();
    m_keys.assign(readKeys(db));

    // m_readRow selects all fields in their definition order, so row() can read result column i as
    // field i.
    QStringList columns;
    for (const FieldDef &f : m_source.table.fields)
        columns.append(quoteIdentifier(f.name));
    m_readRow =
        Statement(db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                          .arg(columns.join(QStringLiteral(", ")), quoteIdentifier(m_source.table.name)));
    m_cacheStamp = m_connection->changeStamp();
    // An empty source leaves the cursor at Bof, where isBOF() and isEOF() are both true.
    if (m_keys.count() > 0) {
        m_where = Where::Row;
        m_slot = m_keys.nextLive(-1);
    }
}

std::vector<qint64> KeysetRecordSet::readKeys(sqlite3 *db) const
{
    // A value index answers a range of values or the order by value alone.
    const auto indexed = [&](int field) {
        // A negative field ordinal is never indexed, so the value-index paths are skipped for it.
        return field >= 0 && ValueIndex::exists(db, m_source.table.name, m_source.table.fields[field].name);
    };
    if (m_source.orderBy.isEmpty() && indexed(m_source.valueRange.field))
        return ValueIndex::rangeKeys(db, m_source);
    if (m_source.where.isEmpty() && indexed(m_source.valueOrder))
        return ValueIndex::orderedKeys(db, m_source);
    // In the table's own order the engine need not sort: it may read an index
    // for the rows and leave the row id order to be restored here.
    const bool ownOrder = m_source.orderBy.isEmpty();
    Statement keyset(db, ownOrder
                             ? QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(m_source.table.name) +
                                   (m_source.where.isEmpty() ? QString() : " WHERE " + m_source.where)
                             : m_source.keysetSql());
    std::vector<qint64> rowids;
    while (keyset.step())
        rowids.push_back(keyset.int64At(0));
    // Sorting makes the keys of the table's own order ascend, which lets KeySet::find bisect and
    // lets findAfter search by row id.
    if (ownOrder && !std::is_sorted(rowids.begin(), rowids.end()))
        std::sort(rowids.begin(), rowids.end());
    return rowids;
}

void KeysetRecordSet::requireOpen() const
{
    if (m_closed)
        throw StoreError::recordSetClosed();
}

void KeysetRecordSet::requireField(int ordinal) const
{
    requireOpen();
    if (ordinal < 0 || ordinal >= m_source.table.fields.size())
        throw StoreError::noSuchField(ordinal, m_source.table.name, m_source.table.fields.size());
}

void KeysetRecordSet::requireCurrent() const
{
    // A cursor on a deleted slot still has Where::Row, so the live check is needed besides the
    // Bof/Eof check.
    if (m_where != Where::Row)
        throw StoreError::noCurrentRecord();
    if (!m_keys.isLive(m_slot))
        throw RunError(StoreError::RecordDeleted,
                       QStringLiteral("The current record has been deleted. Move to another record first."));
}

void KeysetRecordSet::requireWritable() const
{
    // A dBase connection reports the table as read-only; other stores report the database path.
    if (isReadOnly())
        throw m_connection->kind() == StoreConnection::Kind::Dbase
            ? StoreError::readOnlyTable(m_source.table.name)
            : RunError(
                  StoreError::ReadOnly,
                  QStringLiteral("Cannot update: the database %1 is read-only.").arg(m_connection->path()));
}

const KeysetRecordSet::Row *KeysetRecordSet::cachedRow(qint64 rowid) const
{
    // A stamp that differs from the one the cache was filled under drops all cached rows at once
    // and adopts the new stamp, reporting a miss.
    if (m_cacheStamp != m_connection->changeStamp()) {
        m_cache.clear();
        m_cacheStamp = m_connection->changeStamp();
        return nullptr;
    }
    const auto cached = m_cache.constFind(rowid);
    return cached != m_cache.cend() ? &*cached : nullptr;
}

const KeysetRecordSet::Row *KeysetRecordSet::row(qint64 rowid) const
{
    if (const Row *cached = cachedRow(rowid))
        return cached;
    m_readRow.bindInt64(1, rowid);
    // No row for the id means it was deleted since the keys were read; the statement is still
    // reset so it does not hold the database.
    if (!m_readRow.step()) {
        m_readRow.reset();
        return nullptr;
    }
    Row values;
    values.reserve(m_source.table.fields.size());
    for (int i = 0; i < m_source.table.fields.size(); ++i)
        values.append(m_readRow.valueAt(i, m_source.table.fields[i].kind));
    m_readRow.reset();
    // At cachedRows entries the whole cache is dropped instead of single rows, so a grid scrolling
    // past 4096 rows refills from empty.
    if (m_cache.size() >= cachedRows)
        m_cache.clear();
    return &*m_cache.insert(rowid, values);
}

const KeysetRecordSet::Row &KeysetRecordSet::currentRow() const
{
    requireCurrent();
    const Row *values = row(m_keys.rowid(m_slot));
    // The slot is live here, so a missing row was deleted by another user of the database.
    if (!values)
        throw StoreError::recordDeletedByOtherUser();
    return *values;
}

QVariant KeysetRecordSet::currentField(int ordinal) const
{
    requireCurrent();
    const qint64 rowid = m_keys.rowid(m_slot);
    // A cached row answers any field without a query.
    if (const Row *cached = cachedRow(rowid))
        return (*cached)[ordinal];
    const quint64 stamp = m_connection->changeStamp();
    // The same field of the same row under the same stamp comes from the memo; a different field
    // of that row reads and caches the whole row, so any third field then comes from the cache.
    if (m_singleRead && m_singleRowid == rowid && m_singleStamp == stamp) {
        if (ordinal == m_singleOrdinal)
            return m_singleValue;
        return currentRow()[ordinal]; // more than one field of this row: read it whole
    }
    // One statement per ordinal is prepared lazily; the vector is sized to the field count on
    // first use and indexed by the ordinal that field() has already checked.
    if (m_readField.empty())
        m_readField.resize(size_t(m_source.table.fields.size()));
    Statement &read = m_readField[size_t(ordinal)];
    if (!read.isValid())
        read = Statement(m_connection->db(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                                 .arg(quoteIdentifier(m_source.table.fields[ordinal].name),
                                                      quoteIdentifier(m_source.table.name)));
    read.bindInt64(1, rowid);
    if (!read.step()) {
        read.reset();
        throw StoreError::recordDeletedByOtherUser();
    }
    m_singleValue = read.valueAt(0, m_source.table.fields[ordinal].kind);
    read.reset();
    m_singleRead = true;
    m_singleRowid = rowid;
    m_singleStamp = stamp;
    m_singleOrdinal = ordinal;
    return m_singleValue;
}

void KeysetRecordSet::MoveFirst()
{
    requireOpen();
    // A pending AddNew or Edit is dropped before the empty check, so even a failed move discards
    // the staged buffer.
    m_edit = EditMode::None;
    if (m_keys.count() == 0)
        throw StoreError::emptyRecordSet();
    m_where = Where::Row;
    m_slot = m_keys.nextLive(-1);
}

void KeysetRecordSet::MoveLast()
{
    requireOpen();
    m_edit = EditMode::None;
    if (m_keys.count() == 0)
        throw StoreError::emptyRecordSet();
    m_where = Where::Row;
    // previousLive(slotCount()) is the last live slot.
    m_slot = m_keys.previousLive(m_keys.slotCount());
}

void KeysetRecordSet::MoveNext()
{
    requireOpen();
    if (isEOF())
        throw StoreError::pastLastRecord();
    m_edit = EditMode::None;
    // From Bof the search starts before slot 0; from a deleted slot it still finds the next live
    // one, since nextLive counts only live slots up to and including the start.
    const int next = m_keys.nextLive(m_where == Where::Bof ? -1 : m_slot);
    if (next >= m_keys.slotCount()) {
        m_where = Where::Eof;
    } else {
        m_where = Where::Row;
        m_slot = next;
    }
}

void KeysetRecordSet::MovePrevious()
{
    requireOpen();
    if (isBOF())
        throw StoreError::beforeFirstRecord();
    m_edit = EditMode::None;
    // From Eof the search starts past the last slot.
    const int previous = m_keys.previousLive(m_where == Where::Eof ? m_keys.slotCount() : m_slot);
    if (previous < 0) {
        m_where = Where::Bof;
    } else {
        m_where = Where::Row;
        m_slot = previous;
    }
}

// An empty set is at both ends, except while the cursor stands on the row just deleted.
bool KeysetRecordSet::isBOF() const
{
    return m_where == Where::Bof || (m_where != Where::Row && m_keys.count() == 0);
}

bool KeysetRecordSet::isEOF() const
{
    return m_where == Where::Eof || (m_where != Where::Row && m_keys.count() == 0);
}

int KeysetRecordSet::RecordCount() const
{
    requireOpen();
    return m_keys.count();
}

int KeysetRecordSet::AbsolutePosition() const
{
    requireOpen();
    // -1 while off the rows or on a deleted slot, which has no position.
    return m_where == Where::Row && m_keys.isLive(m_slot) ? m_keys.positionOf(m_slot) : -1;
}

void KeysetRecordSet::setAbsolutePosition(int position)
{
    requireOpen();
    if (position < 0 || position >= m_keys.count())
        throw StoreError::noRecordAt(position, m_keys.count());
    m_edit = EditMode::None;
    m_where = Where::Row;
    // With slots 0, 2 and 3 live, position 1 maps to slot 2.
    m_slot = m_keys.slotAt(position);
}

int KeysetRecordSet::fieldCount() const
{
    requireOpen();
    return m_source.table.fields.size();
}

QString KeysetRecordSet::fieldName(int ordinal) const
{
    requireField(ordinal);
    return m_source.table.fields[ordinal].name;
}

int KeysetRecordSet::fieldOrdinal(const QString &name) const
{
    requireOpen();
    // Unlike fieldName, an unknown name is not checked here; whatever fieldIndex returns for it is
    // passed on.
    return m_source.table.fieldIndex(name);
}

QVariant KeysetRecordSet::field(int ordinal) const
{
    requireField(ordinal);
    // While an Edit or AddNew is pending, reads see the staged buffer, changes not yet written
    // included.
    if (m_edit != EditMode::None)
        return m_buffer[ordinal];
    return currentField(ordinal);
}

void KeysetRecordSet::setField(int ordinal, const QVariant &value)
{
    requireField(ordinal);
    if (m_edit == EditMode::None)
        throw StoreError::fieldChangedOutsideEdit();
    // The value is converted when set, so a type mismatch or overflow is reported by setField, not
    // by Update.
    m_buffer[ordinal] = converted(ordinal, value);
    m_dirty[ordinal] = true;
}

// The value as the field will hold it: yes/no as bool, numbers rounded to the
// field's kind, anything as text for a text field.
QVariant KeysetRecordSet::converted(int ordinal, const QVariant &value) const
{
    const FieldDef &field = m_source.table.fields[ordinal];
    // This check comes first, so a Counter field refuses every value, null included.
    if (field.kind == FieldKind::Counter)
        throw RunError(
            StoreError::ReadOnly,
            QStringLiteral("The field '%1' is numbered by the store and cannot be changed.").arg(field.name));
    // Null clears the field, except that a yes/no field takes false.
    if (!value.isValid() || value.isNull())
        return field.kind == FieldKind::YesNo ? QVariant(false) : QVariant();

    double number = 0;
    bool blank = false;
    switch (field.kind) {
    case FieldKind::YesNo: {
        if (value.typeId() == QMetaType::Bool)
            return value;
        const QString word = value.toString().trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("on"))
            return true;
        if (word == QLatin1String("false") || word == QLatin1String("no") || word == QLatin1String("off"))
            return false;
        // Other values go through numberOf: blank text is false and any nonzero number true, so
        // the integer 2 gives true.
        if (!numberOf(value, &number, &blank))
            throw typeMismatch(field, value);
        return !blank && number != 0;
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        if (!numberOf(value, &number, &blank))
            throw typeMismatch(field, value);
        // Blank text stores null rather than zero.
        if (blank)
            return QVariant();
        // The bounds put the rounding edge at the limit: for SmallInt 32767.4 is accepted and
        // rounded, 32767.5 and above overflow, and the low end admits down to -32768.5; 9.2e18
        // stays below the qint64 limit of about 9.22e18.
        const double limit = field.kind == FieldKind::SmallInt ? 32768.0 : 9.2e18;
        if (!std::isfinite(number) || number >= limit - 0.5 || number < -limit - 0.5)
            throw RunError(RunError::Overflow, QStringLiteral("Overflow: %1 is too large for the field '%2'.")
                                                   .arg(value.toString(), field.name));
        const qint64 whole = roundHalfEven(number);
        // Results that fit in int are returned as int, larger ones as qlonglong.
        return whole == qint64(int(whole)) ? QVariant(int(whole)) : QVariant(qlonglong(whole));
    }
    case FieldKind::Real:
        if (!numberOf(value, &number, &blank))
            throw typeMismatch(field, value);
        return blank ? QVariant() : QVariant(number);
    case FieldKind::Text:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // Doubles and floats go through numberText, so 3.0 is stored as "3"; other types take
        // QVariant's own text.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return numberText(value.toDouble());
        return value.toString();
    // Other kinds keep the value as given.
    default: return value;
    }
}

void KeysetRecordSet::AddNew()
{
    requireOpen();
    requireWritable();
    const QVector<FieldDef> &fields = m_source.table.fields;
    // AddNew neither moves nor checks the cursor, so it works on an empty set too.
    m_buffer.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        m_buffer[i] = fields[i].defaultValue;
    m_dirty.fill(false, m_buffer.size());
    m_edit = EditMode::Adding;
}

void KeysetRecordSet::Edit()
{
    requireOpen();
    requireWritable();
    // Leaving edit mode first means that if currentRow() throws, no stale buffer from an earlier
    // Edit stays in force.
    m_edit = EditMode::None;
    m_buffer = currentRow();
    m_dirty.fill(false, m_buffer.size());
    m_edit = EditMode::Editing;
}

void KeysetRecordSet::write(Statement &statement)
{
    // On failure the statement is reset and the connection's transaction state resynced before the
    // error goes on; the caller's edit mode is left unchanged, so the buffer survives a failed
    // Update.
    try {
        statement.step();
    } catch (const RunError &) {
        statement.reset();
        m_connection->syncTransaction();
        throw;
    }
    statement.reset(); // a kept statement must not hold the database between uses
    // noteChange follows each successful write; cachedRow and currentField compare the
    // connection's change stamp with the one they saved.
    m_connection->noteChange();
}

Statement &KeysetRecordSet::writeStatement(const QString &sql)
{
    // Statements are keyed by their full SQL text; a kept one is reset before it is bound again.
    auto it = m_writes.find(sql);
    if (it == m_writes.end())
        it = m_writes.emplace(sql, Statement(m_connection->db(), sql)).first;
    else
        it->second.reset();
    return it->second;
}

void KeysetRecordSet::Update()
{
    requireOpen();
    if (m_edit == EditMode::None)
        throw StoreError::updateWithoutEdit();
    const QVector<FieldDef> &fields = m_source.table.fields;
    QVector<int> &changed = m_changed;
    changed.clear();
    // Bit i marks dirty field i; fields past 63 set no bit, which is why the mask keys m_inserts
    // only for tables of at most 64 fields.
    quint64 mask = 0;
    for (int i = 0; i < fields.size(); ++i) {
        if (m_dirty[i]) {
            changed.append(i);
            mask |= i < 64 ? quint64(1) << i : 0;
        }
    }
    const auto names = [&] {
        QStringList out;
        for (int i : changed)
            out.append(quoteIdentifier(fields[i].name));
        return out;
    };
    sqlite3 *db = m_connection->db();
    // Built only with a statement's text: a kept statement needs no names.
    const auto table = [this] { return quoteIdentifier(m_source.table.name); };

    if (m_edit == EditMode::Editing) {
        requireCurrent();
        const qint64 rowid = m_keys.rowid(m_slot);
        // With no field changed nothing is written, yet lastModified still names the row.
        if (!changed.isEmpty()) {
            const QStringList changedNames = names();
            QStringList sets;
            for (int i = 0; i < changedNames.size(); ++i)
                sets.append(changedNames[i] + QStringLiteral(" = ?") + QString::number(i + 1));
            // With two dirty fields named a and b the text is "UPDATE t SET a = ?1, b = ?2 WHERE
            // rowid = ?3"; the second arg() fills %3 after the first has filled %1 and %2.
            Statement &update = writeStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                                   .arg(table(), sets.join(QStringLiteral(", ")))
                                                   .arg(changed.size() + 1));
            for (int i = 0; i < changed.size(); ++i)
                update.bind(i + 1, m_buffer[changed[i]]);
            update.bindInt64(changed.size() + 1, rowid);
            write(update);
            // Zero rows changed means the row vanished after it was read; the edit is abandoned
            // and the staged values are lost.
            if (sqlite3_changes(db) == 0) {
                m_edit = EditMode::None;
                throw RunError(
                    StoreError::RecordDeleted,
                    QStringLiteral(
                        "The record was deleted by another user of the database; the change is lost."));
            }
        }
        m_lastModified = qlonglong(rowid);
    } else {
        // A bulk fill adds record after record with the same fields set: the
        // statement is kept by the set of fields, without building its text again.
        const bool keyed = fields.size() <= 64;
        // With fields 0 and 3 set the mask is 9, which names the kept INSERT; each later AddNew
        // setting the same fields reuses it without building SQL.
        auto kept = keyed ? m_inserts.find(mask) : m_inserts.end();
        Statement *insert = nullptr;
        if (kept != m_inserts.end()) {
            insert = &kept->second;
        } else {
            QString sql;
            if (changed.isEmpty()) {
                // An AddNew with no field set inserts the table's defaults.
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table());
            } else {
                QStringList marks;
                for (int i = 1; i <= changed.size(); ++i)
                    marks.append(u'?' + QString::number(i));
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table(), names().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            insert =
                keyed ? &m_inserts.emplace(mask, Statement(db, sql)).first->second : &writeStatement(sql);
        }
        for (int i = 0; i < changed.size(); ++i)
            insert->bind(i + 1, m_buffer[changed[i]]);
        write(*insert);
        // The new row id is appended after all keys whatever the source's order, so the new record
        // comes last; the cursor does not move to it.
        const qint64 rowid = sqlite3_last_insert_rowid(db);
        m_keys.append(rowid);
        m_lastModified = qlonglong(rowid);
    }
    m_edit = EditMode::None;
}

void KeysetRecordSet::cancelUpdate()
{
    requireOpen();
    m_edit = EditMode::None;
}

void KeysetRecordSet::Delete()
{
    requireOpen();
    requireWritable();
    // A pending edit is cancelled before the current row is checked; deleting a slot already
    // deleted throws RecordDeleted.
    m_edit = EditMode::None;
    requireCurrent();
    if (!m_delete.isValid())
        m_delete = Statement(
            m_connection->db(),
            QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(m_source.table.name)));
    m_delete.bindInt64(1, m_keys.rowid(m_slot));
    write(m_delete);
    // The cursor stays on the now dead slot: field reads throw until it moves, and MoveNext and
    // MovePrevious go on from it.
    m_keys.remove(m_slot);
}

void KeysetRecordSet::FindFirst(const QString &criteria)
{
    findAfter(-1, criteria);
}

void KeysetRecordSet::FindNext(const QString &criteria)
{
    // At Bof the search covers all slots; at Eof it covers none, so NoMatch is set.
    findAfter(m_where == Where::Bof ? -1 : m_where == Where::Eof ? m_keys.slotCount() : m_slot, criteria);
}

void KeysetRecordSet::findAfter(int slot, const QString &criteria)
{
    requireOpen();
    // With every row of the table in row id order, SQLite can search ahead by itself.
    const bool byRowid = m_source.where.isEmpty() && m_keys.isSorted();
    // The statement is prepared again only when the criteria or the search mode changes, so a
    // FindNext loop reuses it.
    if (criteria != m_findCriteria || byRowid != m_findByRowid || !m_find.isValid()) {
        const QString condition = SqlDialect::translateCriteria(criteria, m_source.table);
        const QString table = quoteIdentifier(m_source.table.name);
        const QString sql = byRowid ? QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1 AND (%2) "
                                                     "ORDER BY rowid LIMIT 1")
                                    : QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1 AND (%2)");
        m_find = Statement(m_connection->db(), sql.arg(table, condition));
        m_findCriteria = criteria;
        m_findByRowid = byRowid;
    }
    m_edit = EditMode::None;

    int found = -1;
    // A start at slotCount() (Eof) searches nothing.
    if (slot < m_keys.slotCount()) {
        if (byRowid) {
            // Starting below any possible row id lets the table's first row match.
            qint64 after = slot < 0 ? std::numeric_limits<qint64>::min() : m_keys.rowid(slot);
            for (;;) {
                m_find.bindInt64(1, after);
                const bool hit = m_find.step();
                const qint64 rowid = hit ? m_find.int64At(0) : 0;
                m_find.reset();
                if (!hit)
                    break;
                // A returned row may be one this set has deleted or one added to the table outside
                // this set, and the search goes on past it; since keys and query both ascend by
                // row id, the first live hit is the next match in cursor order.
                const int candidate = m_keys.find(rowid);
                if (candidate >= 0 && m_keys.isLive(candidate)) {
                    found = candidate;
                    break;
                }
                after = rowid; // a row this set does not hold
            }
        } else {
            // Otherwise each live slot after the start is tested with one query by its row id, in
            // cursor order, until one matches.
            for (int s = m_keys.nextLive(slot); s < m_keys.slotCount(); s = m_keys.nextLive(s)) {
                m_find.bindInt64(1, m_keys.rowid(s));
                const bool hit = m_find.step();
                m_find.reset();
                if (hit) {
                    found = s;
                    break;
                }
            }
        }
    }
    // A miss leaves the cursor where it was.
    m_noMatch = found < 0;
    if (found >= 0) {
        m_where = Where::Row;
        m_slot = found;
    }
}

QVariant KeysetRecordSet::Bookmark() const
{
    requireOpen();
    requireCurrent();
    // A bookmark is the row id itself, so deleting other rows does not change it.
    return qlonglong(m_keys.rowid(m_slot));
}

void KeysetRecordSet::setBookmark(const QVariant &bookmark)
{
    requireOpen();
    bool ok = false;
    const qlonglong rowid = bookmark.toLongLong(&ok);
    // A bookmark that is no number, or a row id this set never held, is invalid; one whose row
    // this set deleted gives RecordDeleted instead.
    const int slot = ok && bookmark.isValid() ? m_keys.find(rowid) : -1;
    if (slot < 0)
        throw StoreError::invalidBookmark();
    if (!m_keys.isLive(slot))
        throw RunError(StoreError::RecordDeleted, QStringLiteral("The bookmarked record has been deleted."));
    m_edit = EditMode::None;
    m_where = Where::Row;
    m_slot = slot;
}

QVariant KeysetRecordSet::valueAt(int position, int ordinal) const
{
    requireField(ordinal);
    if (position < 0 || position >= m_keys.count())
        throw StoreError::noRecordAt(position, m_keys.count());
    // Grid reads by position: a row deleted outside this set reads as null instead of throwing as
    // currentRow does.
    const Row *values = row(m_keys.rowid(m_keys.slotAt(position)));
    return values ? (*values)[ordinal] : QVariant();
}

bool KeysetRecordSet::isReadOnly() const
{
    requireOpen();
    // Through requireOpen, asking a closed set whether it is read-only throws.
    return m_connection->isReadOnly();
}

void KeysetRecordSet::Close()
{
    // Afterwards each member that calls requireOpen throws, while isBOF and isEOF report true
    // because the keys are empty and the cursor is at Bof.
    m_closed = true;
    m_edit = EditMode::None;
    m_keys.assign({});
    m_cache.clear();
    m_readRow = Statement();
    m_readField.clear();
    m_singleRead = false;
    m_singleValue.clear();
    m_delete = Statement();
    m_find = Statement();
    m_writes.clear();
    m_inserts.clear();
    m_findCriteria.clear();
    m_where = Where::Bof;
}
