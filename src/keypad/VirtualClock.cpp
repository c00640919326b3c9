/*
 * Advances and logs virtual time instead of blocking. A wait left pending by sleepLater is served
 * before any other sleep.
 */
#include "keypad/VirtualClock.h"

#include <algorithm>
#include <cmath>

void VirtualClock::sleep(std::int64_t milliseconds)
{
    settle();
    m_log.entries.push_back({PortLog::Kind::Sleep, m_log.time, 0, 0, {}, milliseconds});
    if (milliseconds > 0)
        m_log.time += double(milliseconds);
}

void VirtualClock::sleepFrom(double start, double milliseconds)
{
    settle();
    m_log.entries.push_back(
        {PortLog::Kind::Sleep, m_log.time, 0, 0, {}, std::int64_t(std::ceil(milliseconds))});
    // The deadline is measured from start, and time never goes back: with start 10, 5 ms and time
    // already 20, time stays at 20.
    m_log.time = std::max(m_log.time, start + std::max(milliseconds, 0.0));
}

void VirtualClock::sleepLater(double start, double milliseconds)
{
    if (!waitsLater) {
        sleepFrom(start, milliseconds);
        return;
    }
    settle();
    m_pending = Pending{start, milliseconds};
}

void VirtualClock::settle()
{
    if (!m_pending)
        return;
    const Pending wait = *m_pending;
    m_pending.reset();
    sleepFrom(wait.start, wait.milliseconds);
}
