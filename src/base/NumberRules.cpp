/*
 * Implements the classic text-to-number rules: val reads the leading number of a text, IsNumeric
 * decides whether the whole text is one, and CInt and CLng join them through wholeNumber, which
 * checks, reads, rounds halves to even and range-checks.
 */
#include "base/NumberRules.h"

#include "base/RunError.h"

#include <cfenv>
#include <cmath>

namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Reads a number of the given radix from the digits that follow an "&H"/"&O".
double radixValue(const QString &digits, int radix)
{
    // Stops at the first character that is not a digit of the radix; the 32-bit cap keeps v from
    // growing without bound on long inputs.
    qint64 v = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.digitValue()
                      : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
                          ? c.toUpper().unicode() - u'A' + 10
                          : -1;
        if (d < 0 || d >= radix)
            break;
        v = v * radix + d;
        if (v > 0xFFFFFFFFLL)
            break;
    }
    // Up to four hex digits are a 16-bit value, longer ones a 32-bit value, both signed.
    if (v <= 0xFFFF && digits.size() <= (radix == 16 ? 4 : 6))
        return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

} // namespace

double val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    // Blanks are removed everywhere, not only at the ends, so 1 2 3 reads as 123.
    for (QChar c : text)
        if (!isSkipped(c))
            s.append(c);

    if (s.size() >= 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        if (k == u'H')
            return radixValue(s.mid(2), 16);
        if (k == u'O')
            return radixValue(s.mid(2), 8);
        return 0;
    }

    // sign, digits, one point, digits, optional exponent
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        number.append(s[i++]);
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        number.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        number.append(s[i++]);
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            number.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // D marks an exponent like E, so 1.5D2 gives 150; 1E without exponent digits drops the mark
    // and gives 1.
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exponent.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exponent.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool IsNumeric(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // Each character after &H or &O must be a digit of that radix, so &H1F is numeric and &H1G is
    // not; a bare &H falls to the decimal rules and fails there.
    if (s.size() > 2 && s[0] == u'&') {
        const QChar k = s[1].toUpper();
        const int radix = k == u'H' ? 16 : k == u'O' ? 8 : 0;
        if (radix == 0)
            return false;
        for (qsizetype i = 2; i < s.size(); ++i) {
            bool ok = false;
            QString(s[i]).toInt(&ok, radix);
            if (!ok)
                return false;
        }
        return true;
    }
    qsizetype i = 0;
    if (s[i] == u'-' || s[i] == u'+')
        ++i;
    if (i < s.size() && s[i] == u'$')
        ++i;
    bool digits = false;
    bool point = false;
    // Commas count only after a digit and before the point: -$1,234.5 is numeric, while ,5 and
    // 1.2.3 are not.
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u',' && !point && digits)
            continue; // thousands separator
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            ++i;
        bool expDigits = false;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i)
            expDigits = true;
        if (!expDigits)
            return false;
    }
    return i == s.size();
}

bool IsNumeric(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return false;
    // Bool and the numeric types are numeric whatever their value; every other type is judged by
    // its text.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return IsNumeric(value.toString());
    }
}

std::int64_t roundHalfEven(double value)
{
    // Switches to round-to-nearest only for this call and restores the caller's mode, so 2.5 gives
    // 2 and -3.5 gives -4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return std::int64_t(r);
}

QString numericPrintForm(std::int64_t value)
{
    return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value)) +
           QLatin1Char(' ');
}

static std::int64_t wholeNumber(const QString &text, std::int64_t lowest, std::int64_t highest)
{
    if (text.trimmed().isEmpty())
        return 0;
    if (!IsNumeric(text))
        throw RunError(RunError::TypeMismatch,
                       QStringLiteral("Type mismatch: \"%1\" is not a number").arg(text));
    const auto overflow = [&text] {
        return RunError(RunError::Overflow,
                        QStringLiteral("Overflow: %1 is out of range").arg(text.trimmed()));
    };
    // Thousands commas and the dollar sign pass IsNumeric but val stops at them, so they are
    // removed first: $1,234 becomes 1234.
    const double v = val(QString(text).remove(u',').remove(u'$'));
    // The window of half a unit is checked before the whole-number conversion, so a huge double
    // never reaches it; the second check catches rounding to the edge, as 32767.5 rounds to 32768
    // and overflows while -32768.5 rounds to -32768 and passes.
    if (!(v >= double(lowest) - 0.5 && v <= double(highest) + 0.5))
        throw overflow();
    const std::int64_t r = roundHalfEven(v);
    if (r < lowest || r > highest)
        throw overflow();
    return r;
}

std::int16_t CInt(const QString &text)
{
    return std::int16_t(wholeNumber(text, -32768, 32767));
}

std::int32_t CLng(const QString &text)
{
    return std::int32_t(wholeNumber(text, -2147483648LL, 2147483647LL));
}
