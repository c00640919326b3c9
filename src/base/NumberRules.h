#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// The classic text and number rules the stored files and the scanner profile
// were written with. Each lives here once.

// Leading number of a text: blanks, tabs and line feeds anywhere are ignored,
// "&H"/"&O" prefixes read hexadecimal/octal, 0 when there is no number.
double val(const QString &text);

// True when the whole text (blanks around it allowed) reads as a number.
bool IsNumeric(const QString &text);
// Numbers and booleans are numeric; null is not; texts as above.
bool IsNumeric(const QVariant &value);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t roundHalfEven(double value);

// Text to a 16-bit or 32-bit whole number: empty is 0, halves go to even;
// throws RunError 13 for a text that is not a number, 6 when out of range.
std::int16_t CInt(const QString &text);
std::int32_t CLng(const QString &text);

// Numbers as the profile file writes them: a blank where a minus sign would
// stand, the digits, one trailing blank (" 888 ", "-5 ").
QString numericPrintForm(std::int64_t value);
