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

private:
    PortLog &m_log;
};
