#include "keypad/VirtualClock.h"

#include <algorithm>

void VirtualClock::sleep(std::int64_t milliseconds)
{
    m_log.entries.push_back({PortLog::Kind::Sleep, m_log.time, 0, 0, {}, milliseconds});
    if (milliseconds > 0)
        m_log.time += double(milliseconds);
}

void VirtualClock::sleepFrom(double start, std::int64_t milliseconds)
{
    m_log.entries.push_back({PortLog::Kind::Sleep, m_log.time, 0, 0, {}, milliseconds});
    m_log.time = std::max(m_log.time, start + double(std::max<std::int64_t>(milliseconds, 0)));
}
