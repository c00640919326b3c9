/*
 * Reads comma-separated fields and whole lines from text held in memory, decoding with the local
 * 8-bit encoding. One cursor advances through the bytes and is shared by readField, readLine and
 * the integer readers. findHeader rewinds it to the start before it searches, so reads after a
 * header start on the line below it.
 */
#include "app/FieldReader.h"

#include "app/Classic.h"
#include "app/RunError.h"

#include <QFile>
#include <cerrno>

FieldReader::FieldReader(QByteArray content) : m_data(std::move(content)) {}

FieldReader FieldReader::fromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Any open failure other than a missing file is reported as a permission error.
        const int err = f.exists() ? EACCES : ENOENT;
        throw RunError::fromErrno(err, path);
    }
    return FieldReader(f.readAll());
}

void FieldReader::skipLineEnd()
{
    // Takes CR, LF or CRLF as one line end; for LF followed by CR only the LF is taken, and the CR
    // then ends an empty line.
    if (m_pos < m_data.size() && m_data[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_data.size() && m_data[m_pos] == '\n')
        ++m_pos;
}

QString FieldReader::readLine()
{
    if (atEnd())
        throw RunError(RunError::InputPastEnd, QStringLiteral("Input past end of file"));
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
        throw RunError(RunError::InputPastEnd, QStringLiteral("Input past end of file"));
    while (m_pos < m_data.size() && (m_data[m_pos] == ' ' || m_data[m_pos] == '\t'))
        ++m_pos;

    auto isLineEnd = [this](qsizetype i) { return m_data[i] == '\r' || m_data[i] == '\n'; };
    QString field;
    // A quoted field runs to the next quote even across line ends, so a stray opening quote
    // swallows the lines after it; with no closing quote the field runs to the end of the data.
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
    if (m_pos < m_data.size() && m_data[m_pos] == ',')
        ++m_pos;
    else
        skipLineEnd();
    return field;
}

std::int64_t FieldReader::readInteger(std::int64_t lowest, std::int64_t highest)
{
    const QString field = readField();
    // A blank field reads as 0 rather than failing.
    if (field.trimmed().isEmpty())
        return 0;
    if (!IsNumeric(field))
        throw RunError(RunError::TypeMismatch, QStringLiteral("Type mismatch: \"%1\" is not a number").arg(field));
    const double v = val(field.trimmed().remove(u','));
    // The first test allows half a unit of slack around the range, so rounding stays close to it;
    // the second rejects what rounding carried outside, e.g. 32767.5 passes the first test for
    // readInt16 but is refused if it rounds to 32768.
    if (!(v >= double(lowest) - 0.5 && v <= double(highest) + 0.5))
        throw RunError(RunError::Overflow, QStringLiteral("Overflow: %1 is out of range").arg(field.trimmed()));
    const std::int64_t r = roundHalfEven(v);
    if (r < lowest || r > highest)
        throw RunError(RunError::Overflow, QStringLiteral("Overflow: %1 is out of range").arg(field.trimmed()));
    return r;
}

std::int16_t FieldReader::readInt16()
{
    return std::int16_t(readInteger(-32768, 32767));
}

std::int32_t FieldReader::readInt32()
{
    return std::int32_t(readInteger(-2147483648LL, 2147483647LL));
}

bool FieldReader::findHeader(const QString &header)
{
    // On a match the cursor is left just after the header line; otherwise it is left at the end.
    m_pos = 0;
    while (!atEnd())
        if (readLine() == header)
            return true;
    return false;
}
