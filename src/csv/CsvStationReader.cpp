/*
 * Joins a CsvReader to the CsvLayout that the file's first row names. open() reads that row, picks
 * the layout and tells the reader which columns to keep. next() then maps each later row,
 * returning stations and noting skipped rows.
 */
#include "csv/CsvStationReader.h"

namespace {

QString noRowsMessage()
{
    return QStringLiteral(
        "This file has only the line that names the columns; there are no stations below it.");
}

} // namespace

CsvStationReader::CsvStationReader(QIODevice &device) : m_reader(device) {}

std::optional<CsvLayout::Format> CsvStationReader::format() const
{
    return m_layout ? std::optional(m_layout->format()) : std::nullopt;
}

bool CsvStationReader::open()
{
    // The reader passes over blank and '#' lines, so the header is the first row with text; an
    // empty error string means there was none.
    if (!m_reader.next(m_row)) {
        m_error =
            m_reader.errorString().isEmpty() ? QStringLiteral("This file is empty.") : m_reader.errorString();
        return false;
    }
    switch (m_row.problem) {
    case CsvRow::Problem::TooLong:
        m_error = QStringLiteral(
            "The first line is longer than a million characters. This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file.");
        return false;
    case CsvRow::Problem::TooManyFields:
        m_error = QStringLiteral(
            "The first line names more than a thousand columns. This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file.");
        return false;
    case CsvRow::Problem::None: break;
    }
    m_layout = CsvLayout::recognize(m_row.fields, &m_error);
    if (m_layout)
        m_reader.keepOnly(m_layout->columnsRead());
    // Only a seekable device is refused here. A sequential one reports -1, and next() finds the
    // lack of rows itself.
    if (m_layout && m_reader.rowsAfterFirst() == 0) {
        m_error = noRowsMessage();
        return false;
    }
    return m_layout.has_value();
}

bool CsvStationReader::next(CsvRecord &record)
{
    // Reads nothing after open() failed or a message was set.
    if (!m_layout || !m_error.isEmpty())
        return false;
    while (m_reader.next(m_row)) {
        // Counts every row below the header, whether station, unused memory or skip.
        ++m_rowsRead;
        CsvLayout::Result result = m_layout->map(m_row, m_reader.decimalComma());
        switch (result.outcome) {
        case CsvLayout::Result::Outcome::Record: record = std::move(result.record); return true;
        case CsvLayout::Result::Outcome::Unused: break;
        case CsvLayout::Result::Outcome::Skipped:
            // The count goes on past keptSkips; only the list stops.
            if (++m_skippedCount <= keptSkips)
                m_skipped.append({m_row.line, result.reason});
            break;
        }
    }
    m_error = m_reader.errorString();
    if (m_error.isEmpty() && m_rowsRead == 0)
        m_error = noRowsMessage();
    return false;
}
