/*
 * Opens one .dbf table for reading in two steps. checkHeader first reads the header and field
 * descriptors with QFile and throws a RunError naming any mismatch with the file's size. Then
 * shapelib opens the same file through hooks that redirect its fopen to the chosen path and
 * capture its error text. The constructor refuses the file unless shapelib's field count, record
 * count and field widths agree with checkHeader's. Afterwards rawRecord reads records in blocks
 * from a second QFile, fieldValue decodes one field at shapelib's field offset, and deletedRecords
 * reads every deletion flag in one sequential pass.
 */
#include "db/DbaseFile.h"

#include "db/StoreError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <shapefil.h>
#include <strings.h>

namespace {

// shapelib derives the file name from the base name plus ".dbf" or ".DBF";
// the hook opens the file that was chosen whatever the case of its extension.
thread_local const char *t_target = nullptr;
// Last message shapelib sent through its error hook; the constructor clears it before the open so
// an earlier open on this thread cannot supply a stale reason.
thread_local QString t_libraryError;

// While t_target is set, any name ending in ".dbf" in any case is replaced by the chosen path, so
// "Table.Dbf" opens even though shapelib tries only two spellings; other names open as shapelib
// gives them.
SAFile openChosen(const char *filename, const char *access)
{
    const size_t n = std::strlen(filename);
    // The length check keeps filename + n - 4 inside the string for names shorter than four
    // characters.
    if (t_target && n >= 4 && strcasecmp(filename + n - 4, ".dbf") == 0)
        return reinterpret_cast<SAFile>(std::fopen(t_target, access));
    return reinterpret_cast<SAFile>(std::fopen(filename, access));
}

void noteError(const char *message)
{
    t_libraryError = QString::fromLocal8Bit(message);
}

// Bytes are stored least significant first, so the loop starts at the last one: for {0x10, 0x02},
// v becomes 0x02 and then 0x0210 = 528. At most four bytes fit the result.
quint32 littleEndian(const unsigned char *p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The first header byte is accepted when its low three bits give 3, 4 or 5, or when it is one of
// the four further listed values; any other file is refused before shapelib sees it.
bool knownVersion(unsigned char b)
{
    // dBase III/IV/V with or without memo, and the FoxPro variants.
    const int level = b & 0x07;
    return level == 3 || level == 4 || level == 5 || b == 0x30 || b == 0x31 || b == 0x32 || b == 0xF5;
}

// The header keeps the handle as void* so that it needs no shapelib include; this restores the
// type.
DBFHandle dbf(void *handle)
{
    return static_cast<DBFHandle>(handle);
}

} // namespace

// checkHeader runs first, so a file that fails its checks throws before shapelib ever opens it.
DbaseFile::DbaseFile(const QString &path) : m_path(path)
{
    checkHeader();

    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openChosen;
    hooks.Error = noteError;
    const QByteArray native = QFile::encodeName(path);
    // t_target points into native, which lives only until the constructor ends, so it is reset
    // right after DBFOpenLL.
    t_target = native.constData();
    t_libraryError.clear();
    // From here m_handle owns the handle, so the damaged() calls below still close it through
    // CloseHandle.
    m_handle.reset(DBFOpenLL(native.constData(), "rb", &hooks));
    const DBFHandle h = dbf(m_handle.get());
    t_target = nullptr;
    if (!m_handle)
        damaged(t_libraryError.isEmpty() ? QStringLiteral("the dBase library could not read it")
                                         : t_libraryError);
    // A different field count, record count or field width means shapelib and checkHeader parsed
    // different layouts, and the file is refused.
    if (DBFGetFieldCount(h) != m_fields.size() || DBFGetRecordCount(h) != m_records)
        damaged(QStringLiteral("its field descriptions could not be read"));
    for (int i = 0; i < m_fields.size(); ++i) {
        if (h->panFieldSize[i] != m_fields[i].width)
            damaged(QStringLiteral("the field %1 could not be read").arg(m_fields[i].name));
    }
    // Text is decoded as UTF-8 only when shapelib reports a UTF-8 code page in either spelling and
    // any case; with no code page, or any other one, fieldValue uses Latin-1.
    const char *codePage = DBFGetCodePage(h);
    m_utf8 = codePage && (strcasecmp(codePage, "UTF-8") == 0 || strcasecmp(codePage, "UTF8") == 0);
}

DbaseFile::~DbaseFile() = default;

void DbaseFile::CloseHandle::operator()(void *handle) const
{
    DBFClose(dbf(handle));
}

// Every call throws DbaseDamaged with the path and the reason, which is why the header marks it
// [[noreturn]].
void DbaseFile::damaged(const QString &why) const
{
    throw RunError(StoreError::DbaseDamaged,
                   QStringLiteral("The file %1 is not a dBase table that can be read: %2.").arg(m_path, why));
}

// Sets m_records, m_headerLength and m_recordLength only after every check has passed.
void DbaseFile::checkHeader()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        // errno is captured before QFileInfo::exists makes further system calls; a missing file is
        // reported as not found, any other failure as unopenable with the system's message.
        const int err = errno;
        if (!QFileInfo::exists(m_path))
            throw StoreError::fileNotFound(m_path);
        throw RunError(StoreError::CannotOpen, QStringLiteral("The file %1 cannot be opened: %2.")
                                                   .arg(m_path, QString::fromLocal8Bit(std::strerror(err))));
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(32);
    if (head.size() < 32)
        damaged(QStringLiteral("it is only %1 bytes long").arg(size));
    const auto *h = reinterpret_cast<const unsigned char *>(head.constData());
    if (!knownVersion(h[0]))
        damaged(QStringLiteral("its first byte (0x%1) is not that of a dBase file")
                    .arg(h[0], 2, 16, QChar(u'0')));
    // The record count is four bytes at offset 4; the header length and record length are two
    // bytes each at offsets 8 and 10.
    const quint32 records = littleEndian(h + 4, 4);
    const int headerLength = int(littleEndian(h + 8, 2));
    const int recordLength = int(littleEndian(h + 10, 2));
    // The 32 fixed bytes plus a one-byte end mark make 33 the smallest possible header length.
    if (headerLength < 33 || headerLength > size)
        damaged(QStringLiteral("its header length (%1 bytes) does not fit a file of %2 bytes")
                    .arg(headerLength)
                    .arg(size));

    const QByteArray descriptors = file.read(headerLength - 32);
    if (descriptors.size() != headerLength - 32)
        damaged(QStringLiteral("its field descriptions are cut short"));
    // Each record starts with a one-byte deletion flag before its fields.
    int widths = 1; // the deletion flag
    bool terminated = false;
    // Descriptors are 32 bytes each, and the loop stops at a 0x0D byte at the start of one. A
    // trailing piece shorter than 32 bytes ends the loop with terminated still false, so the file
    // is refused.
    for (qsizetype at = 0; at < descriptors.size(); at += 32) {
        const auto *d = reinterpret_cast<const unsigned char *>(descriptors.constData()) + at;
        if (d[0] == 0x0D) {
            terminated = true;
            break;
        }
        if (at + 32 > descriptors.size())
            break;
        Field field;
        const char *name = reinterpret_cast<const char *>(d);
        // The name is at most 11 bytes and ends at the first NUL; the type is at byte 11, the
        // width at 16, and the decimal count at 17, kept only for N and F.
        field.name = QString::fromLatin1(name, qsizetype(strnlen(name, 11))).trimmed();
        field.type = char(d[11]);
        field.width = d[16];
        field.decimals = (field.type == 'N' || field.type == 'F') ? d[17] : 0;
        if (field.width == 0 ||
            !((field.type >= 'A' && field.type <= 'Z') || field.type == '@' || field.type == '+'))
            damaged(QStringLiteral("field %1 has an invalid description").arg(m_fields.size() + 1));
        // A field with a blank name is given its place as a name: the third field becomes FIELD3.
        if (field.name.isEmpty())
            field.name = QStringLiteral("FIELD%1").arg(m_fields.size() + 1);
        widths += field.width;
        m_fields.append(field);
    }
    if (!terminated)
        damaged(QStringLiteral("its list of fields has no end mark"));
    if (m_fields.isEmpty())
        damaged(QStringLiteral("it has no fields"));
    // Fields of widths 10 and 8 need a record length of 1 + 10 + 8 = 19.
    if (widths != recordLength)
        damaged(QStringLiteral("its fields take %1 bytes but each record is said to have %2")
                    .arg(widths)
                    .arg(recordLength));
    // The count must fit in an int, because m_records and every record number are ints.
    if (records > quint32(std::numeric_limits<int>::max()))
        damaged(QStringLiteral("it announces %1 records").arg(records));
    // The product is computed in qint64 so it cannot overflow: a header of 97 bytes plus 3 records
    // of 19 bytes needs 154 bytes. A longer file is accepted.
    const qint64 needed = qint64(headerLength) + qint64(records) * recordLength;
    if (needed > size)
        damaged(
            QStringLiteral(
                "it is cut short: its header announces %1 records of %2 bytes (%3 bytes in all), but the file has %4 bytes")
                .arg(records)
                .arg(recordLength)
                .arg(needed)
                .arg(size));
    m_records = int(records);
    m_headerLength = headerLength;
    m_recordLength = recordLength;
}

bool DbaseFile::isDeleted(int record) const
{
    return DBFIsRecordDeleted(dbf(m_handle.get()), record) != 0;
}

// Returns record numbers in ascending order; a record is deleted when its first byte is '*'.
QVector<int> DbaseFile::deletedRecords() const
{
    QVector<int> deleted;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_headerLength))
        damaged(QStringLiteral("its records could not be read"));
    // Whole records at a time, about a megabyte each read.
    const int perChunk = std::max(1, (1 << 20) / m_recordLength);
    QByteArray chunk;
    for (int first = 0; first < m_records; first += perChunk) {
        const int count = std::min(perChunk, m_records - first);
        chunk = file.read(qint64(count) * m_recordLength);
        // The message names the first record not read in full, counted from 1: with 200-byte
        // records, 450 bytes read at first 0 reports record 3.
        if (chunk.size() != qint64(count) * m_recordLength)
            damaged(
                QStringLiteral("record %1 could not be read").arg(first + chunk.size() / m_recordLength + 1));
        for (int i = 0; i < count; ++i)
            if (chunk[qsizetype(i) * m_recordLength] == '*')
                deleted.append(first + i);
    }
    return deleted;
}

// A record inside the cached block is returned without a read. Otherwise up to 16384 bytes of
// whole records are read, starting at the requested one, so 100-byte records give blocks of 163,
// fewer near the end. The buffer is reused, so the pointer lasts only until the next read outside
// the block.
const char *DbaseFile::rawRecord(int record) const
{
    if (record < 0 || record >= m_records)
        damaged(QStringLiteral("there is no record %1").arg(record + 1));
    if (record >= m_blockFirst && record < m_blockFirst + m_blockCount)
        return m_block.constData() + qsizetype(record - m_blockFirst) * m_recordLength;
    // The second file is opened on the first read outside the block, apart from shapelib's handle,
    // and reads go straight into m_block.
    if (!m_data) {
        m_data = std::make_unique<QFile>(m_path);
        if (!m_data->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            damaged(QStringLiteral("it could not be opened again: %1").arg(m_data->errorString()));
    }
    constexpr int blockBytes = 16384;
    const int count = std::min(std::max(1, blockBytes / m_recordLength), m_records - record);
    // The block is marked empty before the buffer is resized and read, so a read that throws
    // leaves no block claiming to be valid.
    m_blockCount = 0;
    m_block.resize(qsizetype(count) * m_recordLength);
    qint64 got = -1;
    if (m_data->seek(qint64(m_headerLength) + qint64(record) * m_recordLength))
        got = m_data->read(m_block.data(), m_block.size());
    // A read shorter than one record is refused. A partial block is kept with whole records only:
    // 250 bytes of 100-byte records gives m_blockCount 2.
    if (got < m_recordLength)
        damaged(QStringLiteral("record %1 could not be read: the file is shorter than its header says")
                    .arg(record + 1));
    m_blockFirst = record;
    m_blockCount = int(got / m_recordLength);
    return m_block.constData();
}

int DbaseFile::recordLength() const
{
    return m_recordLength;
}

QVariant DbaseFile::fieldValue(const char *raw, int field) const
{
    const Field &f = m_fields[field];
    const char *start = raw + dbf(m_handle.get())->panFieldOffset[field];
    // The length stops at the first NUL within the field's width.
    const qsizetype length = qsizetype(strnlen(start, size_t(f.width)));
    // The value without the blanks around it, for everything but text.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    const char *first = start;
    const char *last = start + length;
    while (first < last && isBlank(*first))
        ++first;
    while (last > first && isBlank(last[-1]))
        --last;
    switch (f.type) {
    case 'N':
    case 'F': {
        // A blank field, or one filled with '*', reads as null.
        if (first == last || *first == '*')
            return QVariant();
        // std::from_chars does not accept a leading '+', so it is skipped, unless it is the only
        // character.
        if (*first == '+' && last - first > 1)
            ++first;
        // Without decimals, a whole number that fits becomes int and a larger one, such as
        // 12345678901, becomes qlonglong. Text such as "1.5" fails this parse and is read as a
        // double, and anything left unparsed gives null.
        if (f.decimals == 0) {
            qlonglong whole = 0;
            const auto [end, error] = std::from_chars(first, last, whole);
            if (error == std::errc() && end == last)
                return whole == int(whole) ? QVariant(int(whole)) : QVariant(whole);
        }
        double number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        return error == std::errc() && end == last ? QVariant(number) : QVariant();
    }
    case 'L': {
        // A blank field uses '?', because std::strchr would otherwise match the string's
        // terminating NUL and return non-null.
        const char c = first == last ? '?' : *first;
        if (std::strchr("TtYy", c))
            return true;
        if (std::strchr("FfNn", c))
            return false;
        return QVariant();
    }
    case 'D':
        // A blank date, or one made only of zeros, is null; any other date is its trimmed text.
        if (first == last || std::all_of(first, last, [](char c) { return c == '0'; }))
            return QVariant();
        return QString::fromLatin1(first, last - first);
    case 'I':
        // The integer is read from the untrimmed bytes as four little-endian bytes; any other
        // width gives null.
        return f.width == 4
                   ? QVariant(qint32(littleEndian(reinterpret_cast<const unsigned char *>(start), 4)))
                   : QVariant();
    // Text and all other types keep their blanks and end at the first NUL within the width.
    default: return m_utf8 ? QString::fromUtf8(start, length) : QString::fromLatin1(start, length);
    }
}

// One rawRecord call serves all fields, because fieldValue reads no more of the file.
QVector<QVariant> DbaseFile::record(int record) const
{
    const char *raw = rawRecord(record);
    QVector<QVariant> values;
    values.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        values.append(fieldValue(raw, i));
    return values;
}
