#pragma once

#include "csv/CsvRow.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

class QIODevice;

// Splits a CSV file into rows while it streams from a device, so a file of a
// million rows never sits in memory whole.
//
// Text is UTF-8 (a byte-order mark is dropped) unless it is not valid UTF-8,
// in which case it is Windows-1252: a seekable device is checked whole, a
// sequential one on its first 4 MiB. A NUL byte means the file is not text.
// Lines end in LF or CRLF; blank lines, lines of empty fields and lines that
// begin with '#' are passed over. Quoted fields may hold separators, doubled
// quotes and line breaks (a CRLF inside one becomes LF). The separator is ','
// unless the first row has no comma but a semicolon: then it is ';' and the
// file's numbers may use a decimal comma.
class CsvReader
{
public:
    static constexpr int maxFields = 1000;
    static constexpr int maxRowLength = 1000000;

    explicit CsvReader(QIODevice &device);

    // The next row. False at the end of the file and when the file cannot be
    // read on; errorString() tells the second apart. An oversized row comes
    // back marked with its problem and without its excess.
    bool next(CsvRow &row);

    // Leaves the fields of the columns marked false empty, so that the text of
    // columns nobody reads is never copied; later columns are all kept.
    void keepOnly(QList<bool> columns) { m_keep = std::move(columns); }

    // Empty unless reading stopped on a failure.
    QString errorString() const { return m_error; }

    // The rows of a file on disk after its first, counted while its encoding
    // is checked: blank and '#' lines are left out, lines of empty fields are
    // not. -1 for a sequential device. Known once the first row has been read.
    qint64 rowsAfterFirst() const { return m_rowsAfterFirst; }

    // ',' or ';', known once the first row has been read.
    QChar separator() const { return m_separator; }
    bool decimalComma() const { return m_separator == u';'; }

private:
    bool start();
    bool fill();
    bool available(qsizetype count);
    void skipLine();
    void chooseSeparator();
    bool parseRow(CsvRow &row, bool &hasText);
    void fail(const QString &message);

    QIODevice &m_device;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    bool m_windows1252 = false;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_separatorKnown = false;
    QChar m_separator = u',';
    QString m_error;
    QByteArray m_bytes;
    QString m_text; // decoded text not yet consumed starts at m_pos
    qsizetype m_pos = 0;
    qint64 m_line = 1;
    qint64 m_rowsAfterFirst = -1;
    qint64 m_rowsAfterFirstWithSemicolons = -1;
    QList<bool> m_keep;
};
