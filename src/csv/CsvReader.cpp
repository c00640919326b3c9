/*
 * Turns a device's bytes into CSV rows in one streaming pass. On the first next(), start() picks
 * UTF-8 or Windows-1252 for the whole file and refuses NUL bytes; on a seekable device it also
 * counts rows before seeking back. fill() decodes one chunk at a time into m_text, and skipLine(),
 * chooseSeparator() and parseRow() consume that text from m_pos. The first row settles the
 * separator, and fail() makes every later call return false.
 */
#include "csv/CsvReader.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace {

// fill() reads chunkSize bytes per call, start() reads a seekable device in probeBlock pieces, and
// a sequential device is only peeked, at most sequentialProbe bytes.
constexpr qint64 chunkSize = 256 * 1024;
constexpr qint64 probeBlock = 1024 * 1024;
constexpr qint64 sequentialProbe = 4 * 1024 * 1024;

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unused
// codes pass through as the C1 controls.
constexpr char16_t windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? windows1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

bool holdsNul(QByteArrayView bytes)
{
    return !bytes.isEmpty() && std::memchr(bytes.data(), 0, size_t(bytes.size())) != nullptr;
}

// Counts the rows that begin in a stretch of bytes, carrying its state from
// one stretch to the next. Quotes open only at the start of a field, as the
// reader has it, so the count depends on the separator.
class RowCounter
{
public:
    explicit RowCounter(char separator) : m_separator(separator) {}

    // A row is counted at the first character of a line, unless that character is '#'. Line breaks
    // inside quotes start no row. m_quoteSeen holds a quote whose meaning depends on the next
    // byte, which may come in the next block: a second quote stays inside, and anything else
    // closes the quotes and is then handled normally. For example a,"x\ny" is one row for ',' and
    // two for ';', because the ';' counter sees that quote mid-field, as text.
    void add(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (m_quoteSeen) {
                m_quoteSeen = false;
                if (c == '"')
                    continue; // a doubled quote: still inside
                m_inQuotes = false;
            }
            if (m_inQuotes) {
                if (c == '"')
                    m_quoteSeen = true;
                continue;
            }
            if (c == '\n' || c == '\r') {
                m_lineStart = true;
                m_fieldStart = true;
                continue;
            }
            if (m_lineStart) {
                m_lineStart = false;
                m_comment = c == '#';
                if (!m_comment)
                    ++m_rows;
            }
            if (m_comment)
                continue;
            if (c == '"' && m_fieldStart)
                m_inQuotes = true;
            // Blanks at a field's start keep it open, so in a, "b" the quote still opens a quoted
            // field.
            m_fieldStart = c == m_separator || ((c == ' ' || c == '\t') && m_fieldStart);
        }
    }
    qint64 rows() const { return m_rows; }

private:
    char m_separator;
    qint64 m_rows = 0;
    bool m_lineStart = true;
    bool m_fieldStart = true;
    bool m_inQuotes = false;
    bool m_quoteSeen = false;
    bool m_comment = false;
};

QString notTextMessage()
{
    return QStringLiteral("This file is not a text file, so it cannot be a list of stations.");
}

} // namespace

CsvReader::CsvReader(QIODevice &device) : m_device(device) {}

// The failure sticks: next(), fill() and parseRow() test m_failed and stop from then on.
void CsvReader::fail(const QString &message)
{
    m_failed = true;
    m_error = message;
}

bool CsvReader::start()
{
    m_started = true;
    if (!m_device.isReadable()) {
        fail(QStringLiteral("The file could not be read: %1").arg(m_device.errorString()));
        return false;
    }
    // The encoding is chosen once, before the first row, so every row reads alike.
    QStringDecoder probe(QStringDecoder::Utf8);
    bool nul = false;
    // A sequential device can only be peeked, so its encoding rests on that prefix and its rows
    // stay uncounted (-1).
    if (m_device.isSequential()) {
        const QByteArray prefix = m_device.peek(sequentialProbe);
        nul = holdsNul(prefix);
        const QString decoded = probe(prefix);
    } else {
        const qint64 origin = m_device.pos();
        // Both ways, as the separator is only known once the first row is read.
        RowCounter commaRows(',');
        RowCounter semicolonRows(';');
        for (QByteArray block = m_device.read(probeBlock); !block.isEmpty() && !nul;
             block = m_device.read(probeBlock)) {
            nul = holdsNul(block);
            const QString decoded = probe(block);
            commaRows.add(block);
            semicolonRows.add(block);
        }
        // The header row is left out: a header and 100 stations count 101 rows and give 100. An
        // empty file gives 0.
        m_rowsAfterFirst = std::max<qint64>(0, commaRows.rows() - 1);
        m_rowsAfterFirstWithSemicolons = std::max<qint64>(0, semicolonRows.rows() - 1);
        if (!m_device.seek(origin)) {
            fail(QStringLiteral("The file could not be read: %1").arg(m_device.errorString()));
            return false;
        }
    }
    if (nul) {
        fail(notTextMessage());
        return false;
    }
    // Any invalid UTF-8 in the probed bytes switches the whole file to Windows-1252.
    m_windows1252 = probe.hasError();
    return true;
}

// Drops the consumed text before m_pos, then appends decoded chunks until m_text grows. Any
// pointer or index into m_text taken before a call is stale after it. It returns false at the end
// or on failure, with m_atEnd or m_failed set.
bool CsvReader::fill()
{
    if (m_atEnd || m_failed)
        return false;
    if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
    // Only before the first read is m_bytes null, so only the file's start is checked for a
    // byte-order mark.
    const bool first = m_bytes.isNull();
    m_bytes.resize(chunkSize);
    for (;;) {
        const qint64 got = m_device.read(m_bytes.data(), chunkSize);
        if (got < 0) {
            fail(QStringLiteral("The file could not be read: %1").arg(m_device.errorString()));
            return false;
        }
        if (got == 0) {
            m_atEnd = true;
            return false;
        }
        QByteArrayView bytes(m_bytes.constData(), got);
        if (first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        // Past the probed prefix of a sequential device a NUL can still turn up.
        if (holdsNul(bytes)) {
            fail(notTextMessage());
            return false;
        }
        const qsizetype before = m_text.size();
        if (m_windows1252)
            m_text.append(fromWindows1252(bytes));
        else
            m_text.append(m_utf8(bytes));
        // m_utf8 carries a character split across chunks to the next call, so a chunk may add no
        // text; the loop then reads on.
        if (m_text.size() > before)
            return true;
    }
}

bool CsvReader::available(qsizetype count)
{
    while (m_text.size() - m_pos < count)
        if (!fill())
            return false;
    return true;
}

// Consumes through the line's break, taking CR, LF and CRLF each as one break, and counts the
// line. At the device's end it simply stops.
void CsvReader::skipLine()
{
    for (;;) {
        if (m_pos >= m_text.size() && !fill())
            return;
        const QChar *d = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype i = m_pos;
        while (i < n && d[i] != u'\n' && d[i] != u'\r')
            ++i;
        m_pos = i;
        if (i == n)
            continue;
        const bool cr = d[i] == u'\r';
        ++m_pos;
        // The LF of a CRLF may be in the next chunk. available() fetches it and may move the text,
        // hence at() rather than d.
        if (cr && available(1) && m_text.at(m_pos) == u'\n')
            ++m_pos;
        ++m_line;
        return;
    }
}

// Reads on until the first row's LF appears, the unread text passes maxRowLength, or the device
// ends. ';' wins only when the line has no comma at all: "Freq;Name" picks ';', but "Freq;Name,x"
// keeps ','.
void CsvReader::chooseSeparator()
{
    qsizetype end = -1;
    for (;;) {
        end = m_text.indexOf(u'\n', m_pos);
        if (end >= 0 || m_text.size() - m_pos > maxRowLength || !fill())
            break;
    }
    const QStringView line = QStringView(m_text).mid(m_pos, end < 0 ? -1 : end - m_pos);
    if (!line.contains(u',') && line.contains(u';')) {
        m_separator = u';';
        if (m_rowsAfterFirst >= 0)
            m_rowsAfterFirst = m_rowsAfterFirstWithSemicolons;
    }
    m_separatorKnown = true;
}

// Returns rows that have a problem or a field with more than blanks; rows of blanks and separators
// are dropped. Once it has returned a row, separator() and rowsAfterFirst() are settled.
bool CsvReader::next(CsvRow &row)
{
    row.fields.clear();
    row.problem = CsvRow::Problem::None;
    row.line = 0;
    if (m_failed || (!m_started && !start()))
        return false;
    for (;;) {
        if (!available(1))
            return false;
        const QChar c = m_text.at(m_pos);
        // Only a '#' as the line's very first character makes a comment: " #x" is a row.
        if (c == u'\n' || c == u'\r' || c == u'#') {
            skipLine();
            continue;
        }
        if (!m_separatorKnown)
            chooseSeparator();
        if (m_failed)
            return false;
        row.line = m_line;
        bool hasText = false;
        if (!parseRow(row, hasText))
            return false;
        if (row.problem != CsvRow::Problem::None || hasText)
            return true;
        row.fields.clear();
    }
}

// Fills row from m_pos through its line break or the device's end. It returns false only after
// fail(): on a read error, or when a quote is still open at the end.
bool CsvReader::parseRow(CsvRow &row, bool &hasText)
{
    static constexpr QChar quote = u'"';
    static constexpr QChar lineFeed = u'\n';
    const char16_t separator = m_separator.unicode();
    QString field;
    bool inQuotes = false;
    bool fieldQuoted = false;
    bool fieldBlank = true; // also known for the fields of an oversized row, which are not kept
    qint64 quoteLine = 0;
    qsizetype rowLength = 0;
    // Columns past the end of m_keep are kept, so an empty m_keep keeps all.
    const auto keeps = [this](qsizetype column) { return column >= m_keep.size() || m_keep[column]; };
    bool keep = keeps(0);

    // An oversized row is still read to its end, so the next row starts right,
    // but nothing of it is kept.
    const auto append = [&](const QChar *from, qsizetype count) {
        for (qsizetype i = 0; fieldBlank && i < count; ++i)
            fieldBlank = from[i] == u' ' || from[i] == u'\t';
        if (row.problem != CsvRow::Problem::None || count == 0)
            return;
        rowLength += count;
        // The limit is for the whole row, not each field. Opening and closing quotes are not
        // counted, and a doubled quote counts once.
        if (rowLength > maxRowLength) {
            row.problem = CsvRow::Problem::TooLong;
            row.fields.clear();
            field.clear();
            return;
        }
        if (keep)
            field.append(from, count);
    };
    const auto endField = [&] {
        hasText = hasText || !fieldBlank;
        if (row.problem == CsvRow::Problem::None) {
            // From the 1001st field on, the row is TooManyFields and loses its fields, but the
            // rest of its line is still read.
            if (row.fields.size() >= maxFields) {
                row.problem = CsvRow::Problem::TooManyFields;
                row.fields.clear();
            } else {
                row.fields.append(field);
            }
        }
        field = QString();
        fieldQuoted = false;
        fieldBlank = true;
        keep = keeps(row.fields.size());
    };

    for (;;) {
        // At the device's end the last field closes the row even without a line break.
        if (m_pos >= m_text.size() && !fill()) {
            if (m_failed)
                return false;
            if (inQuotes) {
                fail(
                    QStringLiteral(
                        "The quoted field that begins on line %1 has no closing quote, so the file cannot be read past it.")
                        .arg(quoteLine));
                return false;
            }
            endField();
            return true;
        }
        const QChar *d = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype i = m_pos;
        if (inQuotes) {
            while (i < n && d[i] != quote && d[i] != lineFeed)
                ++i;
            append(d + m_pos, i - m_pos);
            if (i == n) {
                m_pos = n;
                continue;
            }
            m_pos = i + 1;
            if (d[i] == lineFeed) {
                // Drops the CR of a CRLF so the field holds LF; a lone CR inside quotes stays.
                if (field.endsWith(u'\r')) {
                    field.chop(1);
                    --rowLength;
                }
                append(&lineFeed, 1);
                ++m_line;
                continue;
            }
            // A doubled quote stands for one; a single one closes the field.
            if (available(1) && m_text.at(m_pos) == quote) {
                append(&quote, 1);
                ++m_pos;
            } else if (m_failed) {
                return false;
            } else {
                inQuotes = false;
            }
            continue;
        }
        while (i < n) {
            const char16_t c = d[i].unicode();
            if (c == separator || c == u'\n' || c == u'\r' || c == u'"')
                break;
            ++i;
        }
        append(d + m_pos, i - m_pos);
        if (i == n) {
            m_pos = n;
            continue;
        }
        const char16_t c = d[i].unicode();
        m_pos = i + 1;
        if (c == separator) {
            endField();
            continue;
        }
        if (c == u'"') {
            // Only a quote that opens a field quotes it; elsewhere it is text (12" dish).
            if (!fieldQuoted && fieldBlank) {
                field.clear();
                inQuotes = fieldQuoted = true;
                quoteLine = m_line;
            } else {
                append(&quote, 1);
            }
            continue;
        }
        // As in skipLine(), the LF of a CRLF may need the next chunk.
        if (c == u'\r' && available(1) && m_text.at(m_pos) == u'\n')
            ++m_pos;
        if (m_failed)
            return false;
        ++m_line;
        endField();
        return true;
    }
}
