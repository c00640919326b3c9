/*
 * Holds, for each vendor format, how the first 16 destination station fields are filled from a
 * source record. forFormat copies a layout from the fixed table into a mapping whose remaining
 * entries stay Untouched. apply then goes through every entry in field order. It reads each source
 * field through sourceValue, which strips the padding blanks at the end of text, and converts mode
 * letters or Grove text along the way.
 */
#include "import/FieldMapping.h"

#include "db/RecordSet.h"

#include <cmath>
#include <initializer_list>

namespace {

using Rule = FieldMapping::Rule;
using Entry = FieldMapping::Entry;

// S(n) copies source field n, counted from 0, unchanged apart from the padding stripped by
// sourceValue.
constexpr Entry S(int n)
{
    return {Rule::Copy, n};
}
constexpr Entry zero{Rule::Zero, -1};
constexpr Entry none{Rule::Untouched, -1};
// mode(n) turns the letter in source field n into a mode number through modeOf.
constexpr Entry mode(int n)
{
    return {Rule::ModeLetter, n};
}

// Destination fields 0 to 15 by format; 16 to 21 (the spares) are never written.
struct Layout
{
    const char *format;
    std::array<Entry, 16> entries;
};

// Each row is indexed by destination field. In PROBE, field 0 comes from source field 1 and field
// 13 is the mode from source field 3. PERCON and GROVE set fields 11 to 13 to 0.
constexpr Layout layouts[] = {
    {"PROBE",
     {{S(1), S(11), S(4), S(13), S(15), S(14), S(16), S(17), S(10), none, none, S(6), S(5), mode(3), none,
       S(2)}}},
    {"PERCON",
     {{S(0), S(1), S(2), S(8), S(9), S(10), S(11), S(12), S(6), none, none, zero, zero, zero, none, S(29)}}},
    {"FRS",
     {{S(3), S(4), S(7), S(9), S(10), S(11), S(12), S(13), S(14), none, none, zero, zero, mode(6), none,
       S(5)}}},
    {"GROVE",
     {{{Rule::TrimmedText, 1},
       S(5),
       S(3),
       S(0),
       S(6),
       S(4),
       S(8),
       S(9),
       S(2),
       S(7),
       none,
       zero,
       zero,
       zero,
       none,
       none}}},
};

QString numberText(double v)
{
    // Whole numbers below 1e15 print without a decimal part, so 154.0 becomes "154". Other values
    // keep 15 significant digits with an upper-case exponent, so 1.5e20 becomes "1.5E+20".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15).toUpper();
}

} // namespace

std::optional<FieldMapping> FieldMapping::forFormat(const QString &format)
{
    for (const Layout &layout : layouts) {
        if (format == QLatin1String(layout.format)) {
            FieldMapping mapping;
            for (size_t i = 0; i < layout.entries.size(); ++i)
                mapping.m_entries[i] = layout.entries[i];
            return mapping;
        }
    }
    return std::nullopt;
}

int FieldMapping::modeOf(const QVariant &letter)
{
    // Only a string can name a mode, so null or a number gives 0.
    if (letter.typeId() != QMetaType::QString)
        return 0;
    const QString text = letter.toString();
    if (text == QLatin1String("A"))
        return 1;
    if (text == QLatin1String("N"))
        return 2;
    if (text == QLatin1String("W"))
        return 3;
    return 0;
}

QVariant FieldMapping::sourceValue(const RecordSet &source, int position)
{
    QVariant value = source.field(position);
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    qsizetype end = text.size();
    // Only trailing blanks are removed: "AB  " becomes "AB", "   " becomes null, and " AB" keeps
    // its leading blank.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end == text.size())
        return value;
    if (end == 0)
        return QVariant();
    return QString(text.constData(), end);
}

QVariant FieldMapping::trimmedText(const QVariant &value)
{
    // A null value stays null instead of becoming empty text.
    if (value.isNull())
        return value;
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: text = numberText(value.toDouble()); break;
    // Booleans become "True" or "False" instead of the lower-case text QVariant::toString gives.
    case QMetaType::Bool: text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
    default: text = value.toString(); break;
    }
    qsizetype start = 0;
    // Only leading blanks are removed here. Values read through sourceValue have already lost
    // their trailing blanks.
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

void FieldMapping::apply(const RecordSet &source, RecordSet &destination) const
{
    // Fields are set in ascending order, so a RunError from setField stops the loop with the
    // earlier fields already set.
    for (int field = 0; field < int(m_entries.size()); ++field) {
        const Entry &e = m_entries[size_t(field)];
        switch (e.rule) {
        case Rule::Untouched: break;
        case Rule::Copy: destination.setField(field, sourceValue(source, e.source)); break;
        case Rule::Zero: destination.setField(field, 0); break;
        case Rule::ModeLetter: destination.setField(field, modeOf(sourceValue(source, e.source))); break;
        case Rule::TrimmedText:
            destination.setField(field, trimmedText(sourceValue(source, e.source)));
            break;
        }
    }
}

QStringList FieldMapping::groveFields()
{
    return {QStringLiteral("City"),      QStringLiteral("Frequency"),     QStringLiteral("Service"),
            QStringLiteral("DBA"),       QStringLiteral("State"),         QStringLiteral("Callsign"),
            QStringLiteral("County"),    QStringLiteral("Class"),         QStringLiteral("Xmit Lat"),
            QStringLiteral("Xmit Long"), QStringLiteral("TX_Ant_Height"), QStringLiteral("Power"),
            QStringLiteral("Emission")};
}
