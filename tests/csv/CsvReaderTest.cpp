/*
 * Tests CsvReader as it splits bytes into numbered rows of fields. It covers the separator and
 * encoding choice, oversized rows, errors that end reading, the row count made ahead of parsing,
 * and reading from a device that can only be read forward. The split helpers drain next() into
 * "line: fields" strings or a problem marker. They read the separator and errorString only after
 * next() has returned false.
 */
#include "csv/CsvReader.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

struct Split
{
    QStringList rows; // "line: field|field"
    QChar separator;
    QString error;
};

// Oversized rows still come out of next() carrying their line number, so reading goes on past
// them.
Split split(QIODevice &device)
{
    Split result;
    CsvReader reader(device);
    CsvRow row;
    while (reader.next(row)) {
        QString text = QString::number(row.line) + QStringLiteral(": ");
        if (row.problem == CsvRow::Problem::TooLong)
            text += QStringLiteral("too long");
        else if (row.problem == CsvRow::Problem::TooManyFields)
            text += QStringLiteral("too many fields");
        else
            text += row.fields.join(u'|');
        result.rows << text;
    }
    result.separator = reader.separator();
    result.error = reader.errorString();
    return result;
}

Split split(const QByteArray &bytes)
{
    // QBuffer needs a writable array; both copy and buffer live until split returns its value.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return split(buffer);
}

struct SplitCase
{
    const char *what;
    QByteArray bytes;
    QStringList rows;
    // Left at ',' for cases that do not name another separator.
    char separator = ',';
};

TEST(CsvReader, SplitsRowsAndFields)
{
    const SplitCase cases[] = {
        {"LF", "a,b\n1,2\n", {"1: a|b", "2: 1|2"}},
        {"CRLF", "a,b\r\n1,2\r\n", {"1: a|b", "2: 1|2"}},
        {"CR alone", "a,b\r1,2\r", {"1: a|b", "2: 1|2"}},
        {"no last line end", "a,b\n1,2", {"1: a|b", "2: 1|2"}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         {"1: a|b", "2: 1|2"}},
        {"blank, comment and empty-field lines",
         "a,b\n\n# Bank 1\r\n1,2\r\n\r\n , \n,,\n3,4\n",
         {"1: a|b", "4: 1|2", "8: 3|4"}},
        {"comment before the header", "# exported list\na,b\n1,2\n", {"2: a|b", "3: 1|2"}},
        {"'#' after the line start is text", "a,b\n1,#2\n", {"1: a|b", "2: 1|#2"}},
        {"empty fields", "a,b,c\n,,x\n", {"1: a|b|c", "2: ||x"}},
        {"quoted separator and doubled quotes",
         "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n",
         {"1: a|b", "2: x, y|say \"hi\""}},
        {"empty quoted field", "a,b,c\n1,\"\",3\n", {"1: a|b|c", "2: 1||3"}},
        {"line break in quotes keeps the line count",
         "a,b\r\n\"one\r\ntwo\",z\r\n3,4\r\n",
         {"1: a|b", "2: one\ntwo|z", "4: 3|4"}},
        {"quote inside a field is text", "a,b\n12\" dish,x\n", {"1: a|b", "2: 12\" dish|x"}},
        {"blanks before an opening quote", "a,b\n1, \"x,y\"\n", {"1: a|b", "2: 1|x,y"}},
        {"text after a closing quote", "a,b\n\"x\"y,2\n", {"1: a|b", "2: xy|2"}},
        {"blanks kept", "a,b\n x , y\n", {"1: a|b", "2:  x | y"}},
        {"semicolons", "Frequency;Name\n434,42500;Test\n", {"1: Frequency|Name", "2: 434,42500|Test"}, ';'},
        {"a comma in the header keeps commas", "Name,Notes;x\nA,x;y\n", {"1: Name|Notes;x", "2: A|x;y"}},
        {"Windows-1252",
         "Name\nCaf\xE9 \x93"
         "Bob\x94 \x80"
         "5\n",
         {"1: Name", "2: Caf\u00E9 \u201CBob\u201D \u20AC5"}},
        {"UTF-8", "Name\nCaf\xC3\xA9 \xE2\x82\xAC\n", {"1: Name", "2: Caf\u00E9 \u20AC"}},
        // One byte that is not UTF-8 decides the whole file.
        {"UTF-8 and a stray byte",
         "Name\nCaf\xC3\xA9\nNa\xEFve\n",
         {"1: Name", "2: Caf\u00C3\u00A9", "3: Na\u00EFve"}},
    };
    for (const SplitCase &c : cases) {
        const Split got = split(c.bytes);
        EXPECT_EQ(got.rows, c.rows) << c.what;
        EXPECT_EQ(got.separator, QChar(c.separator)) << c.what;
        // No case may end with an error.
        EXPECT_EQ(got.error, QString()) << c.what;
    }
}

TEST(CsvReader, OversizedRowsAreMarkedAndTheNextRowReadsRight)
{
    const QByteArray longField(10 * 1024 * 1024, 'x');
    QByteArray wide = "a";
    for (int i = 0; i < 10000; ++i)
        wide += ",f";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"10 MB line", "a,b\n1," + longField + "\n3,4\n", {"1: a|b", "2: too long", "3: 3|4"}},
        {"10 MB line with a quote inside a field",
         "a,b\n1," + longField + "12\" dish\n3,4\n",
         {"1: a|b", "2: too long", "3: 3|4"}},
        {"10 MB quoted line with line breaks",
         "a,b\n\"" + longField + "\n" + longField + "\",2\n3,4\n",
         {"1: a|b", "2: too long", "4: 3|4"}},
        {"10,000 columns", "a,b\n" + wide + "\n3,4\n", {"1: a|b", "2: too many fields", "3: 3|4"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(split(c.bytes).rows, c.rows) << c.what;
}

// The explicit length 12 keeps the NUL bytes, which a plain C-string constructor would stop at.
// The NUL case returns no rows at all, even the good first two. An unterminated quote returns the
// rows before it and names the line where the quote opened.
TEST(CsvReader, FailuresStopReadingWithTheirReason)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList rows;
        QString error;
    } cases[] = {
        {"NUL bytes",
         QByteArray("a,b\n1,2\n\0\0\x01\x02", 12),
         {},
         "This file is not a text file, so it cannot be a list of stations."},
        {"unterminated quote",
         "a,b\n1,2\n3,\"open\n4,5\n",
         {"1: a|b", "2: 1|2"},
         "The quoted field that begins on line 3 has no closing quote, so the file cannot be read past it."},
    };
    for (const auto &c : cases) {
        const Split got = split(c.bytes);
        EXPECT_EQ(got.rows, c.rows) << c.what;
        EXPECT_EQ(got.error, c.error) << c.what;
    }
}

// Gives rows as they are asked for, as a pipe would: nothing is seekable and
// nothing is there before it is read.
class GeneratedCsv : public QIODevice
{
public:
    // Opens at once, so a test can hand it to CsvReader straight away; the header is the first
    // thing delivered.
    GeneratedCsv(QByteArray header, int rows, QByteArray tail = {})
        : m_pending(std::move(header)), m_rows(rows), m_tail(std::move(tail))
    {
        open(QIODevice::ReadOnly);
    }
    // A sequential device cannot be seeked and gives no size in advance.
    bool isSequential() const override { return true; }
    // Total bytes handed out, which lets a test check how far ahead the reader has read.
    qint64 delivered = 0;

protected:
    // Generates rows only until maxSize bytes are buffered. Row n is "n,Station n,146." plus n %
    // 1000 padded to three digits plus "000\r\n": n = 7 gives "7,Station 7,146.007000". The tail
    // is appended once after the last row, and returning 0 once everything has been handed out
    // marks the end.
    qint64 readData(char *data, qint64 maxSize) override
    {
        while (m_pending.size() < maxSize && m_next < m_rows) {
            m_pending += QByteArray::number(m_next) + ",Station " + QByteArray::number(m_next) + ",146." +
                         QByteArray::number(m_next % 1000).rightJustified(3, '0') + "000\r\n";
            if (++m_next == m_rows)
                m_pending += m_tail;
        }
        const qint64 n = std::min<qint64>(maxSize, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, n);
        delivered += n;
        return n;
    }
    // Writing is refused.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
    int m_rows;
    int m_next = 0;
    QByteArray m_tail;
};

// The count for the progress bar is made in the encoding pass, without the
// parser; it must agree with the rows the parser finds.
TEST(CsvReader, CountsTheRowsOfAFileAheadOfReadingThem)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        qint64 rows;
    } cases[] = {
        {"LF", "a,b\n1,2\n3,4\n", 2},
        {"CRLF and no last line end", "a,b\r\n1,2\r\n3,4", 2},
        {"CR alone", "a,b\r1,2\r", 1},
        {"blank and comment lines", "# Bank 1\na,b\n\n# Bank 2\n1,2\n\r\n3,4\n", 2},
        {"line breaks and commas in quotes", "a,b\n\"x\ny\",2\n3,\"p,\r\n# q\"\n", 2},
        {"doubled quotes", "a,b\n\"say \"\"hi\"\"\n\",2\n3,4\n", 2},
        {"a quote inside a field is text", "a,b\n12\" dish,2\n3,4\n", 2},
        {"semicolons", "a;b\n\"1;\n\";2\n", 1},
        {"a quote after a semicolon in a comma file is text", "a,b;\"c\n1,2;\"\n3,4\n", 2},
        {"a quote after a comma in a semicolon file is text", "a;b\n1;2,\"x\n3;4\n", 2},
        {"header only", "a,b\n", 0},
        {"empty", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(buffer);
        CsvRow row;
        // Starts at -1 so the header row is not counted; std::max then turns the empty file's -1
        // into 0.
        qint64 parsed = -1;
        while (reader.next(row))
            ++parsed;
        // The cases show that a quote opens a quoted field only after the chosen separator or at a
        // line start, so a quote after ';' in a comma file is plain text.
        EXPECT_EQ(reader.rowsAfterFirst(), c.rows);
        EXPECT_EQ(std::max<qint64>(parsed, 0), c.rows);
    }
}

TEST(CsvReader, StreamsAMillionRows)
{
    GeneratedCsv device("Location,Name,Frequency\r\n", 1000000);
    CsvReader reader(device);
    CsvRow row;
    // Two calls read the header and the first data row.
    ASSERT_TRUE(reader.next(row));
    ASSERT_TRUE(reader.next(row));
    // The first row is there long before the file is: it was never read whole.
    EXPECT_LT(device.delivered, 8 * 1024 * 1024);
    // Starts at 1 for the data row already read: 999,999 more make 1,000,000.
    qint64 rows = 1;
    CsvRow last;
    while (reader.next(row)) {
        ++rows;
        last = row;
    }
    EXPECT_EQ(rows, 1000000);
    EXPECT_EQ(last.line, 1000001);
    EXPECT_EQ(last.fields, (QStringList{"999999", "Station 999999", "146.999000"}));
    EXPECT_EQ(reader.errorString(), QString());
    EXPECT_EQ(reader.rowsAfterFirst(), -1); // a pipe cannot be counted ahead
}

TEST(CsvReader, NulBytesPastTheFirstMegabytesStillStopAPipe)
{
    // The length 9 keeps the NUL inside the tail row. Reading stops with the not-text error, and
    // the tail row is never returned. Only bounds are checked on the count of rows given out
    // before the stop.
    GeneratedCsv device("Location,Name,Frequency\r\n", 200000, QByteArray("9,x\0y,1\r\n", 9));
    CsvReader reader(device);
    CsvRow row;
    qint64 rows = 0;
    while (reader.next(row))
        ++rows;
    EXPECT_GT(rows, 100000);
    EXPECT_LT(rows, 200001);
    EXPECT_EQ(reader.errorString(), "This file is not a text file, so it cannot be a list of stations.");
}

} // namespace
