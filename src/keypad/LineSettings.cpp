/*
 * Parses a line-settings text such as 9600,N,8,1 into baud rate, parity letter, data bits and stop
 * bits, and gives nullopt for any text the serial driver could not be set to.
 */
#include "keypad/LineSettings.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The rates a Linux serial driver can be set to through termios.
constexpr std::array<int, 22> supportedRates = {
    50,   75,   110,   134,   150,   200,    300,    600,    1200,   1800,   2400,
    4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 500000, 576000, 921600,
};

} // namespace

std::optional<LineSettings> LineSettings::parse(const QString &text)
{
    // Exactly four comma-separated fields: 9600,N,8 or a trailing comma gives nullopt.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;

    LineSettings line;
    bool ok = false;
    // Spaces around each field are trimmed; 14400 parses as a number but is not in the table, so
    // it is rejected.
    line.baud = fields[0].trimmed().toInt(&ok);
    if (!ok || std::find(supportedRates.begin(), supportedRates.end(), line.baud) == supportedRates.end())
        return std::nullopt;

    const QString parity = fields[1].trimmed().toUpper();
    // Lower case is accepted, so n becomes N; an empty field fails the size check before contains
    // is asked.
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    line.parity = parity[0].toLatin1();

    line.dataBits = fields[2].trimmed().toInt(&ok);
    if (!ok || line.dataBits < 5 || line.dataBits > 8)
        return std::nullopt;

    const QString stop = fields[3].trimmed();
    // Only these exact spellings count: 1.0 and 2.0 are rejected.
    if (stop == QLatin1String("1"))
        line.stopBits = StopBits::One;
    else if (stop == QLatin1String("1.5"))
        line.stopBits = StopBits::OneAndHalf;
    else if (stop == QLatin1String("2"))
        line.stopBits = StopBits::Two;
    else
        return std::nullopt;
    return line;
}
