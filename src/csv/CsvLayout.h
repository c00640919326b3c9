#pragma once

#include "csv/CsvRecord.h"
#include "csv/CsvRow.h"

#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

// Which kind of station list a CSV file is, told by the names on its first
// line, and how each of its rows becomes a station record. Columns are found
// by name in any order, without regard to case or surrounding blanks.
class CsvLayout
{
public:
    enum class Format { Chirp, RadioReference, Uniden, Dialoom };

    // What became of one row.
    struct Result
    {
        enum class Outcome {
            Record,  // a station: see record
            Unused,  // an empty memory of a radio's list, left out without a word
            Skipped, // could not be read: see reason
        };
        Outcome outcome = Outcome::Skipped;
        CsvRecord record;
        QString reason;
    };

    // The layout the header names, or nothing with the message that tells the
    // user why the file is refused.
    static std::optional<CsvLayout> recognize(const QStringList &header, QString *error);

    Format format() const { return m_format; }
    // For each column the header names, whether map() reads it: the reader
    // need not keep the text of the others.
    QList<bool> columnsRead() const;

    // The row as a station. decimalComma when the file separates its fields
    // with ';' and so may write "434,42500".
    Result map(const CsvRow &row, bool decimalComma) const;

    // The Radio_Stat service code for a RadioReference tag; "" for a tag that
    // has none.
    static QString serviceCodeForTag(QStringView tag);
    // Every tag with a code, with its code, in the order the README shows them.
    static QList<std::pair<QString, QString>> serviceTags();

private:
    enum Column {
        Location,
        Frequency,
        Name,
        Comment,
        Mode,
        Skip,
        ToneMode,
        RToneFreq,
        CToneFreq,
        DtcsCode,
        Callsign,
        Description,
        AlphaTag,
        Agency,
        County,
        State,
        OutputTone,
        ClassStation,
        Tag,
        Tone,
        Lockout,
        Priority,
        Delay,
        ColumnCount
    };

    CsvLayout(Format format, qsizetype columns) : m_format(format), m_columns(columns) { m_index.fill(-1); }

    bool startMemory(const CsvRow &row, bool decimalComma, const QString &channelWord, Result &result) const;
    Result mapChirp(const CsvRow &row, bool decimalComma) const;
    Result mapRadioReference(const CsvRow &row, bool decimalComma) const;
    Result mapUniden(const CsvRow &row, bool decimalComma) const;
    Result mapDialoom(const CsvRow &row, bool decimalComma) const;

    bool has(Column column) const { return m_index[column] >= 0; }
    QString value(const CsvRow &row, Column column) const;

    Format m_format;
    qsizetype m_columns;
    std::array<int, ColumnCount> m_index{};
    QVector<int> m_fieldIndex; // Dialoom: the column of each station field, or -1
};
