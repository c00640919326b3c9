/*
 * Logs each parallel write at the shared log's current time, or refuses it on demand.
 */
#include "keypad/RecordingParallelPort.h"

bool RecordingParallelPort::write(std::uint16_t address, std::uint8_t value)
{
    const int number = m_tried++;
    if (failWrites || number == failWriteNumber)
        return false;
    m_log.entries.push_back({PortLog::Kind::Parallel, m_log.time, address, value, {}, 0});
    return true;
}
