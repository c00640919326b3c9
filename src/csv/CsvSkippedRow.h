#pragma once

#include <QString>

// A row of a CSV file that was left out, and why, for the report after an import.
struct CsvSkippedRow
{
    qint64 line = 0;
    QString reason;
};
