#include "keypad/SerialCommandProtocol.h"

#include "base/Clock.h"
#include "base/NumberRules.h"
#include "base/UserPrompts.h"
#include "keypad/Devices.h"
#include "keypad/LineSettings.h"
#include "keypad/SerialPort.h"

#include <cmath>

namespace {

const QString startCommand = QStringLiteral("$999*");
const QString endCommand = QStringLiteral("$904,0*");
const QString noFrequency = QStringLiteral("0000.0000");

// The character codes of the command text summed modulo 256, upper-case
// hexadecimal without a leading zero.
QString checksum(const QString &text)
{
    unsigned sum = 0;
    for (const QChar c : text)
        sum += c.unicode();
    return QString::number(sum % 256, 16).toUpper();
}

// An empty loop of 10,000 counts. It no longer paces anything on a modern
// processor; the line time is waited for separately.
void busyWait()
{
    volatile int count = 0;
    while (count < 10000)
        count = count + 1;
}

// At least four digits with leading zeros; longer numbers in full.
QString padded(std::int64_t n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

bool hasExponent(const QString &text)
{
    for (const QChar c : text)
        if (c.toUpper() == u'E' || c.toUpper() == u'D')
            return true;
    return false;
}

// A numeric MHz text in units of 100 Hz; -1 when the whole MHz need more than
// four digits, which the command line cannot carry.
std::int64_t frequencyValue(QString text)
{
    text.remove(QLatin1Char(',')); // thousands separators, which the numeric test lets through
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || hasExponent(text)) {
        const double number = val(text);
        return number <= 9999 ? roundHalfEven(number * 10000) : -1;
    }
    const double whole = val(text.left(point));
    if (whole > 9999)
        return -1;
    // The first four decimals, scaled to four places: "55" is 5500, "0125" is 125.
    QString decimals = text.mid(point + 1, 4);
    qsizetype digits = 0;
    while (digits < decimals.size() && decimals[digits].isDigit() && decimals[digits].unicode() < 128)
        ++digits;
    decimals.truncate(digits);
    return roundHalfEven(whole) * 10000 + decimals.leftJustified(4, QLatin1Char('0')).toInt();
}

} // namespace

SerialCommandProtocol::SerialCommandProtocol(Devices &devices) : m_devices(devices) {}

void SerialCommandProtocol::sendStart()
{
    SendCommand(startCommand);
}

void SerialCommandProtocol::sendEnd()
{
    SendCommand(endCommand);
    // The run is over only once its last line is.
    m_devices.clock().settle();
}

void SerialCommandProtocol::SendChannel(std::int64_t n, const QString &stored)
{
    const double mhz = val(stored);
    std::int64_t value = -1;
    if (std::abs(mhz) < 1e15) {
        const std::int64_t whole = roundHalfEven(mhz);
        if (whole >= 0 && whole <= 99'999'999)
            value = frequencyValue(IsNumeric(stored) ? stored : noFrequency);
    }
    // 10,000 MHz and above cannot be written as FFFF.FFFF: refused like any other invalid frequency.
    if (value < 0) {
        m_devices.prompts().show(QStringLiteral("Invalid Frequency Input !\n\rChannel  ") +
                                 QString::number(n) + QStringLiteral(" not sent."));
        return;
    }
    const QString frequency = padded(value / 10000) + QLatin1Char('.') + padded(value % 10000);
    SendCommand(QStringLiteral("$902,") + padded(n) + QLatin1Char(',') + frequency + QLatin1Char('*'));
}

void SerialCommandProtocol::SendCommand(const QString &text)
{
    const QByteArray line = (text + checksum(text)).toLatin1() + "\r\n";
    for (int i = 0; i < 7; ++i)
        busyWait();
    SerialPort &port = m_devices.serial();
    Clock &clock = m_devices.clock();
    clock.settle();
    const double begun = clock.now();
    try {
        port.output(line);
    } catch (...) {
        clock.relax();
        throw;
    }
    const double ended = clock.now();
    clock.relax();
    // The pause after a line only means something once the line is on the wire.
    port.drain();
    waitForLine(begun, ended, line.size());
    busyWait();
}

// Some drivers report a line drained while it still sits in a device buffer
// (USB adapters, pseudo-terminals): the next line waits until the line time at
// the port's settings has passed since this one began. The caller's work on
// the next line (the next record, the record of what was sent) runs meanwhile.
void SerialCommandProtocol::waitForLine(double begun, double ended, qsizetype bytes)
{
    const std::optional<LineSettings> line = LineSettings::parse(m_devices.serial().settings());
    if (!line)
        return;
    const double stopBits = line->stopBits == LineSettings::StopBits::One          ? 1.0
                            : line->stopBits == LineSettings::StopBits::OneAndHalf ? 1.5
                                                                                   : 2.0;
    const double bitsPerCharacter = 1 + line->dataBits + (line->parity == 'N' ? 0 : 1) + stopBits;
    m_chain.waitAfter(m_devices.clock(), begun, ended, double(bytes) * bitsPerCharacter * 1000.0 / line->baud,
                      true);
}
