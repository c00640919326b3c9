#include "keypad/VirtualClock.h"

void VirtualClock::sleep(std::int64_t milliseconds)
{
    m_log.entries.push_back({PortLog::Kind::Sleep, m_log.time, 0, 0, {}, milliseconds});
    if (milliseconds > 0)
        m_log.time += double(milliseconds);
}
