#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QIODevice;

// The value rules every CSV layout and writer shares.
namespace CsvValues {

// A plain decimal number ("146.52", "-5", "+1.5e2"; with decimalComma also
// "434,425"), blanks around it allowed; nothing for anything else.
std::optional<double> number(QStringView text, bool decimalComma = false);

// A frequency in MHz from "146.52", "146.52 MHz", "146520 kHz" or "146520000 Hz";
// with decimalComma "434,425" reads as 434.425. Nothing for text that is not a
// number, negative, or not finite.
std::optional<double> frequencyMhz(QStringView text, bool decimalComma = false);

// "146.5200" for decimals = 4.
QString frequencyText(double mhz, int decimals);

// A tone as the PLTone field stores it: "100.0" for a CTCSS tone, "DCS 023"
// for a DCS code, "" for no tone or one the field cannot hold (a NAC, a color
// code, carrier squelch). Reads "114.8", "114.8 PL", "67.0Hz", "CTCSS 67.0",
// "023 DPL", "DCS 023", "D023N".
QString plTone(QStringView text, bool decimalComma = false);

// "88.5" and "DCS 023" from a CTCSS frequency and the digits of a DCS code.
QString ctcssText(double hertz);
QString dcsText(QStringView digits);

// True/False, Yes/No, On/Off, -1/1/0 (any case); nothing for other text.
std::optional<bool> yesNo(QStringView text);

// The field as a CSV line holds it: quoted when it holds the separator, a
// quote, a line break, blanks at either end or a leading '#'.
QString quoted(const QString &field, QChar separator = u',');

// One CRLF-ended line of quoted fields in UTF-8. False with the reason in
// `error` when the device took less than the whole line.
bool writeLine(QIODevice &device, const QStringList &fields, QString &error);

} // namespace CsvValues
