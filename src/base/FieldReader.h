#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Reads a text file the way the profile file is read: whole lines, or
// comma-separated fields, in the system's 8-bit encoding. Lines end in CR LF, LF or CR. Reading past the end
// throws RunError 62; a number field that is not a number throws 13, one out
// of range throws 6.
class FieldReader
{
public:
    explicit FieldReader(QByteArray content);
    // Reads the whole file; throws RunError when it cannot be opened.
    static FieldReader fromFile(const QString &path);

    bool atEnd() const { return m_pos >= m_data.size(); }

    // The rest of the current line, without its line end.
    QString readLine();
    // Skips leading blanks and tabs; reads up to the first comma or the line
    // end; a field that begins with a double quote reads to the next one.
    QString readField();
    std::int16_t readInt16();
    std::int32_t readInt32();

    // Reads lines from the start until one equals the header exactly;
    // false when the file ends first (the position is then at the end).
    bool findHeader(const QString &header);

private:
    void skipLineEnd();

    QByteArray m_data;
    qsizetype m_pos = 0;
};
