#pragma once

#include "keypad/ParallelPort.h"
#include "keypad/PortLog.h"

// Logs every write with its virtual time; used by tests and benchmarks.
class RecordingParallelPort : public ParallelPort
{
public:
    explicit RecordingParallelPort(PortLog &log) : m_log(log) {}
    bool write(std::uint16_t address, std::uint8_t value) override;

    bool failWrites = false; // simulate a port that cannot be written
    // Simulate a port that refuses one write and then works again: the write
    // with this 0-based number, counting every write tried. A caller that goes
    // on after the failure shows up in the log.
    int failWriteNumber = -1;

private:
    PortLog &m_log;
    int m_tried = 0;
};
