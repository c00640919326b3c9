#pragma once

#include <QStringList>

// One row of a CSV file as the reader splits it, before any layout gives its
// fields a meaning.
struct CsvRow
{
    // Why a row could not be taken in whole; the reader keeps going after it.
    enum class Problem {
        None,
        TooLong,       // longer than CsvReader::maxRowLength characters
        TooManyFields, // more than CsvReader::maxFields fields
    };

    qint64 line = 0; // the line the row starts on, counting from 1
    QStringList fields;
    Problem problem = Problem::None;
};
