/*
 * Turns milliseconds into the duration text shown in download questions and the progress window.
 */
#include "programming/DurationText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

QString count(std::int64_t n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

QString durationText(double milliseconds)
{
    // "About" a time never promises less than it takes: partial seconds count as whole.
    const std::int64_t total = std::max<std::int64_t>(std::int64_t(std::ceil(milliseconds / 1000.0)), 1);
    // For example, 3725 s gives 1 hour, 2 minutes (62 % 60) and 5 seconds, shown as "1 hour 2
    // minutes"; exactly 3600 s gives "1 hour".
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t seconds = total % 60;
    QStringList parts;
    if (hours > 0)
        parts << count(hours, QStringLiteral("hour"), QStringLiteral("hours"));
    if (minutes > 0)
        parts << count(minutes, QStringLiteral("minute"), QStringLiteral("minutes"));
    // Seconds matter little next to hours.
    if (seconds > 0 && hours == 0)
        parts << count(seconds, QStringLiteral("second"), QStringLiteral("seconds"));
    return parts.join(u' ');
}

QString sendingTakesText(double milliseconds)
{
    return QStringLiteral(" Sending them takes about %1.").arg(durationText(milliseconds));
}
