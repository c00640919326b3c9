#pragma once

#include "base/Clock.h"
#include "keypad/PortLog.h"

// A clock whose sleeps only advance virtual time and are logged.
class VirtualClock : public Clock
{
public:
    explicit VirtualClock(PortLog &log) : m_log(log) {}
    void sleep(std::int64_t milliseconds) override;
    // Logs the wait asked for and moves time on to the deadline exactly.
    void sleepFrom(double start, std::int64_t milliseconds) override;
    double now() const override { return m_log.time; }

private:
    PortLog &m_log;
};
