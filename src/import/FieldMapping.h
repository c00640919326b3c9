#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class RecordSet;

// How one vendor's station table becomes station records: for each of the 22
// destination fields, the source field it is copied from (by 0-based position),
// a forced 0, or nothing (the field keeps its default or previous value).
class FieldMapping
{
public:
    enum class Rule { Untouched, Copy, Zero, ModeLetter, TrimmedText };
    struct Entry
    {
        Rule rule = Rule::Untouched;
        int source = -1;
    };

    // The mapping of a format word ("PROBE", "PERCON", "FRS", "GROVE", compared
    // exactly); none for any other word.
    static std::optional<FieldMapping> forFormat(const QString &format);

    // The mapped fields of the source's current record into the destination
    // record being added or edited. Throws RunError when the source lacks a
    // field or the destination cannot take a value.
    void apply(const RecordSet &source, RecordSet &destination) const;

    const std::array<Entry, 22> &entries() const { return m_entries; }

    // "A" 1 (AM), "N" 2 (NFM), "W" 3 (WFM), anything else 0; letter case counts.
    static int modeOf(const QVariant &letter);
    // A source value as the converter sees it: a character field without the
    // blanks that pad it to its width, and null when nothing is left.
    static QVariant sourceValue(const RecordSet &source, int position);
    // A value as text without leading blanks; a number in its shortest form.
    static QVariant trimmedText(const QVariant &value);

    // The fields a Grove table must have, in this order.
    static QStringList groveFields();

private:
    std::array<Entry, 22> m_entries{};
};
