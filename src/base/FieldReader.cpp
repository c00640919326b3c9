/*
 * Holds a whole file in memory and walks it with one position: lines and comma-separated fields
 * are cut from the raw bytes and decoded in the local 8-bit encoding, number fields go through
 * CInt and CLng, and findHeader rewinds before each search.
 */
#include "base/FieldReader.h"

#include "base/NumberRules.h"
#include "base/RunError.h"

#include <QFile>
#include <cerrno>

namespace {

RunError pastEnd()
{
    return RunError(RunError::InputPastEnd, QStringLiteral("Input past end of file"));
}

} // namespace

FieldReader::FieldReader(QByteArray content) : m_data(std::move(content)) {}

FieldReader FieldReader::fromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Only existence is checked, so fromErrno gets ENOENT for a missing file and EACCES for
        // any other failure to open.
        const int err = f.exists() ? EACCES : ENOENT;
        throw RunError::fromErrno(err, path);
    }
    return FieldReader(f.readAll());
}

// Consumes at most one line end (CR LF, a lone CR or a lone LF), so an empty line that follows
// still reads as an empty line.
void FieldReader::skipLineEnd()
{
    if (m_pos < m_data.size() && m_data[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_data.size() && m_data[m_pos] == '\n')
        ++m_pos;
}

QString FieldReader::readLine()
{
    if (atEnd())
        throw pastEnd();
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && m_data[m_pos] != '\r' && m_data[m_pos] != '\n')
        ++m_pos;
    const QString line = QString::fromLocal8Bit(m_data.constData() + start, m_pos - start);
    skipLineEnd();
    return line;
}

QString FieldReader::readField()
{
    if (atEnd())
        throw pastEnd();
    while (m_pos < m_data.size() && (m_data[m_pos] == ' ' || m_data[m_pos] == '\t'))
        ++m_pos;

    auto isLineEnd = [this](qsizetype i) { return m_data[i] == '\r' || m_data[i] == '\n'; };
    QString field;
    // Example: "a,b" x,7 gives a,b, drops the blank and x, takes the comma and leaves 7 for the
    // next call; without a closing quote the field runs to the end of the data.
    if (m_pos < m_data.size() && m_data[m_pos] == '"') {
        const qsizetype start = ++m_pos;
        while (m_pos < m_data.size() && m_data[m_pos] != '"')
            ++m_pos;
        field = QString::fromLocal8Bit(m_data.constData() + start, m_pos - start);
        if (m_pos < m_data.size())
            ++m_pos; // closing quote
        // whatever stands between the quote and the separator is dropped
        while (m_pos < m_data.size() && m_data[m_pos] != ',' && !isLineEnd(m_pos))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && m_data[m_pos] != ',' && !isLineEnd(m_pos))
            ++m_pos;
        field = QString::fromLocal8Bit(m_data.constData() + start, m_pos - start);
    }
    // A field that ends a line takes the line end with it, so a line a, gives a and then one empty
    // field before the next line.
    if (m_pos < m_data.size() && m_data[m_pos] == ',')
        ++m_pos;
    else
        skipLineEnd();
    return field;
}

std::int16_t FieldReader::readInt16()
{
    return CInt(readField());
}

std::int32_t FieldReader::readInt32()
{
    return CLng(readField());
}

bool FieldReader::findHeader(const QString &header)
{
    m_pos = 0;
    while (!atEnd())
        if (readLine() == header)
            return true;
    return false;
}
