/*
 * Builds the SentChannel values that are compared to decide whether a channel's keys would change:
 * from a map record, from a serial line's number and stored text, or for the details preview.
 */
#include "programming/SentChannel.h"

#include "programming/ChannelRecord.h"

SentChannel SentChannel::keypad(const ChannelRecord &record)
{
    SentChannel c;
    // The player types no frequency as 000.0000 and drops leading blanks.
    QString text = record.hasNoFrequency() ? QStringLiteral("000.0000") : record.frequency.toString();
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
        ++blanks;
    c.frequency = text.mid(blanks);
    // The lockout key also locks out a channel without frequency.
    c.lockout = record.lockout || record.hasNoFrequency();
    c.delay = record.delay;
    c.priority = record.priority;
    // Modes outside 1 to 3 count as 0, matching the player, which presses the mode key through
    // SetMode only for 1 to 3; so mode 5 and mode 0 compare equal.
    c.mode = record.mode >= 1 && record.mode <= 3 ? record.mode : 0;
    return c;
}

SentChannel SentChannel::serial(std::int64_t n, const QString &storedFrequency)
{
    SentChannel c;
    c.frequency = storedFrequency;
    c.number = n;
    return c;
}

SentChannel SentChannel::preview(const QString &frequency, bool lockout, bool delay)
{
    SentChannel c;
    c.frequency = frequency;
    c.lockout = lockout;
    c.delay = delay;
    c.mode = -1;
    c.number = -1;
    return c;
}
