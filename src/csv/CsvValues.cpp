/*
 * Parses the values that the CSV layouts share: numbers, frequencies, tones and yes/no flags. It
 * also quotes and writes fields. number() is the parser that frequencyMhz() and plTone() build on.
 */
#include "csv/CsvValues.h"

#include <QIODevice>

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace CsvValues {

std::optional<double> number(QStringView text, bool decimalComma)
{
    // Without QString::toDouble's locale work: a million rows read each one.
    text = text.trimmed();
    // from_chars takes a leading '-' but not '+'.
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    char digits[64];
    // Text of 64 characters or more, or with any non-ASCII character, is refused rather than
    // copied.
    if (text.isEmpty() || text.size() >= qsizetype(sizeof digits))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        // With decimalComma, "434,425" becomes "434.425". "1,234.5" becomes "1.234.5", which fails
        // the stop check below.
        digits[i] = (decimalComma && c == u',') ? '.' : char(c);
    }
    double value = 0.0;
    const char *end = digits + text.size();
    const auto [stop, error] = std::from_chars(digits, end, value);
    // Also refuses trailing text such as "146.52 MHz", out-of-range values, and the infinities or
    // NaN that from_chars can read.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> frequencyMhz(QStringView text, bool decimalComma)
{
    QStringView amount = text.trimmed();
    double divisor = 1.0;
    const auto unit = [&](QStringView suffix, double unitDivisor) {
        if (!amount.endsWith(suffix, Qt::CaseInsensitive))
            return false;
        amount.chop(suffix.size());
        amount = amount.trimmed();
        divisor = unitDivisor;
        return true;
    };
    // MHz and kHz come before Hz, since both end in "Hz". For "146520 kHz" the number 146520 with
    // divisor 1e3 gives 146.52.
    if (!unit(u"MHz", 1.0) && !unit(u"kHz", 1e3))
        unit(u"Hz", 1e6);
    const auto value = number(amount, decimalComma);
    if (!value || *value < 0.0)
        return std::nullopt;
    return *value / divisor;
}

QString frequencyText(double mhz, int decimals)
{
    return QString::number(mhz, 'f', decimals);
}

QString ctcssText(double hertz)
{
    return QString::number(hertz, 'f', 1);
}

QString dcsText(QStringView digits)
{
    return QStringLiteral("DCS ") + digits.toString().rightJustified(3, u'0');
}

QString plTone(QStringView text, bool decimalComma)
{
    static const QRegularExpression ctcss(
        QStringLiteral(R"(^(?:CTCSS\s*)?(\d{2,3}(?:\.\d{1,2})?)\s*(?:PL|HZ)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dcs(
        QStringLiteral(R"(^(?:(?:DCS|DPL|DTCS|D)\s*([0-7]{1,3})\s*[NIR]?|([0-7]{1,3})\s*(?:DPL|DCS))$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The common "100.0" and "114.8 PL" without the patterns.
    QStringView plain = text.trimmed();
    // "114.8 PL" loses its PL here; "023 DPL" keeps it for the DCS pattern.
    if (plain.endsWith(u"PL", Qt::CaseInsensitive) && !plain.endsWith(u"DPL", Qt::CaseInsensitive))
        plain.chop(2);
    if (const auto hertz = number(plain, decimalComma))
        return *hertz >= 60.0 && *hertz <= 260.0 ? ctcssText(*hertz) : QString();
    QString tone = text.trimmed().toString();
    if (decimalComma)
        tone.replace(u',', u'.');
    if (tone.isEmpty())
        return {};
    if (const auto match = ctcss.match(tone); match.hasMatch()) {
        const double hertz = match.capturedView(1).toDouble();
        // Outside the CTCSS band a bare number is a code of some other kind.
        return hertz >= 60.0 && hertz <= 260.0 ? ctcssText(hertz) : QString();
    }
    if (const auto match = dcs.match(tone); match.hasMatch())
        return dcsText(match.hasCaptured(1) ? match.capturedView(1) : match.capturedView(2));
    return {};
}

std::optional<bool> yesNo(QStringView text)
{
    const QStringView t = text.trimmed();
    for (const char16_t *yes : {u"true", u"yes", u"on", u"-1", u"1"})
        if (t.compare(QStringView(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char16_t *no : {u"false", u"no", u"off", u"0"})
        if (t.compare(QStringView(no), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

QString quoted(const QString &field, QChar separator)
{
    // A leading '#' on a line's first field would make CsvReader skip that line as a comment.
    const bool needsQuotes = field.contains(separator) || field.contains(u'"') || field.contains(u'\n') ||
                             field.contains(u'\r') || field.startsWith(u'#') ||
                             (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!needsQuotes)
        return field;
    QString text = field;
    // say "hi" becomes "say ""hi""".
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

bool writeLine(QIODevice &device, const QStringList &fields, QString &error)
{
    QStringList line;
    line.reserve(fields.size());
    for (const QString &field : fields)
        line << quoted(field);
    // Always ',' and quoting for ',', whatever separator a file was read with.
    const QByteArray bytes = (line.join(u',') + QStringLiteral("\r\n")).toUtf8();
    if (device.write(bytes) != bytes.size()) {
        error = QStringLiteral("The file could not be written: %1").arg(device.errorString());
        return false;
    }
    return true;
}

} // namespace CsvValues
