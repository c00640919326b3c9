/*
 * Wraps one prepared SQLite statement: it is prepared on construction, finalized on destruction,
 * and may be moved but not copied. Callers bind parameters, call step until it returns false, then
 * reset to run it again. step converts SQLite failures into thrown errors, and first clears the
 * wide vector state on x86-64 builds with AVX. Texts are bound without a copy from SQLite by
 * keeping their UTF-8 in m_texts. valueAt turns column values back into QVariants shaped by the
 * field kind.
 */
#include "db/Statement.h"

#include "db/StoreError.h"

#include <sqlite3.h>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Qt's string hashing runs wide vector instructions and leaves their upper
// halves in use; until that state is cleared, every older-style vector
// instruction pays for it, and SQLite's text scans (LIKE, the copies of
// column texts) run at half speed. Clearing it costs next to nothing.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void clearWideVectorState()
{
    _mm256_zeroupper();
}
// The CPU is asked only once, when the program loads; without AVX, the zeroupper instruction is
// never run.
const bool wideVectors = __builtin_cpu_supports("avx");
#endif

void beforeEngineWork()
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideVectors)
        clearWideVectorState();
#endif
}

} // namespace

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Any partly made statement is finalized before the throw, since the destructor never runs
        // for an object whose constructor threw.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw StoreError::fromSqlite(db, rc, QString());
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_texts(std::move(other.m_texts))
{}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_texts = std::move(other.m_texts);
    }
    return *this;
}

bool Statement::step()
{
    beforeEngineWork();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The extended code of the failure stays with the statement until it is reset.
    const RunError error = StoreError::fromSqlite(m_db, sqlite3_extended_errcode(m_db), QString());
    // The reset leaves the statement ready to step again. Its bindings stay in place.
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::bind(int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
    // True is stored as -1 and false as 0. valueAt reads any nonzero value back as true for a
    // YesNo field.
    case QMetaType::Bool: sqlite3_bind_int64(m_stmt, index, value.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float:
    // Unsigned 64-bit values are bound as reals, since values above the largest qint64 would not
    // fit an integer binding.
    case QMetaType::ULongLong: sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        if (index < 1)
            break; // out of range: SQLite ignores it too
        // Slots are indexed by the parameter number, so slot 0 stays unused. Rebinding an index
        // reuses that slot's buffer.
        if (size_t(index) >= m_texts.size())
            m_texts.resize(size_t(index) + 1);
        QByteArray &utf8 = m_texts[size_t(index)];
        const QString text = value.toString();
        // Plain ASCII is copied into the kept buffer without a new allocation.
        const qsizetype n = text.size();
        utf8.resize(n);
        const QChar *in = text.constData();
        char *out = utf8.data();
        qsizetype i = 0;
        for (; i < n && in[i].unicode() < 0x80; ++i)
            out[i] = char(in[i].unicode());
        // As soon as a non-ASCII character appears, the partial copy is replaced by a full UTF-8
        // conversion.
        if (i < n)
            utf8 = text.toUtf8();
        // SQLITE_STATIC is sound only because the bytes live in m_texts, which keeps them until
        // the same index is bound again.
        sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                            SQLITE_UTF8);
        break;
    }
    }
}

qint64 Statement::int64At(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::doubleAt(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

bool Statement::isNullAt(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::valueAt(int column, FieldKind kind) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, column);
        if (kind == FieldKind::YesNo)
            return v != 0;
        // Integers that fit in an int come back as int, others as qlonglong: for example,
        // 3000000000 gives qlonglong.
        return v == qint64(int(v)) ? QVariant(int(v)) : QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(m_stmt, column);
        if (kind == FieldKind::YesNo)
            return v != 0;
        return v;
    }
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    default: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    }
}
