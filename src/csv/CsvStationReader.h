#pragma once

#include "csv/CsvLayout.h"
#include "csv/CsvReader.h"
#include "csv/CsvRecord.h"
#include "csv/CsvSkippedRow.h"

#include <QList>
#include <optional>

class QIODevice;

// Reads a station list from a CSV file of any layout CsvLayout knows, one
// record at a time:
//
//     CsvStationReader reader(file);
//     if (!reader.open()) { show reader.errorString(); return; }
//     CsvRecord record;
//     while (reader.next(record)) { store record }
//     if (!reader.errorString().isEmpty()) { show it }
//     report reader.skippedRows()
//
// Rows that cannot be read are skipped and listed; the good rows all come
// through. Empty memories of a radio's list are left out without a word.
class CsvStationReader
{
public:
    explicit CsvStationReader(QIODevice &device);

    // Reads the first line and recognises the layout; false when the file is
    // refused, with the reason in errorString().
    bool open();

    // The next station; false at the end and when reading stops on a failure
    // that errorString() then tells.
    bool next(CsvRecord &record);

    // Skipped rows named one by one; a list of a million bad rows keeps its first ones.
    static constexpr int keptSkips = 100;

    QString errorString() const { return m_error; }
    // The first keptSkips rows left out, and how many there were in all.
    const QList<CsvSkippedRow> &skippedRows() const { return m_skipped; }
    qint64 skippedCount() const { return m_skippedCount; }
    // Rows read below the first line so far, and about how many there are
    // (-1 when the device cannot tell): enough for a progress bar.
    qint64 rowsRead() const { return m_rowsRead; }
    qint64 rowsInFile() const { return m_reader.rowsAfterFirst(); }
    // Known once open() has succeeded.
    std::optional<CsvLayout::Format> format() const;

private:
    CsvReader m_reader;
    std::optional<CsvLayout> m_layout;
    QList<CsvSkippedRow> m_skipped;
    QString m_error;
    qint64 m_skippedCount = 0;
    qint64 m_rowsRead = 0;
    CsvRow m_row;
};
