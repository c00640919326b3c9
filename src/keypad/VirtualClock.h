#pragma once

#include "base/Clock.h"
#include "keypad/PortLog.h"

#include <optional>

// A clock whose sleeps only advance virtual time and are logged.
class VirtualClock : public Clock
{
public:
    explicit VirtualClock(PortLog &log) : m_log(log) {}
    void sleep(std::int64_t milliseconds) override;
    // Logs the wait asked for (whole milliseconds, rounded up) and moves time
    // on to the deadline exactly.
    void sleepFrom(double start, double milliseconds) override;
    void sleepLater(double start, double milliseconds) override;
    void settle() override;
    double now() const override { return m_log.time; }

    // With this, a wait asked for later stays pending until the next write
    // (settle()) or sleep, as on the real clock, so that the work meanwhile
    // shows in the time; without it, it is served at once.
    bool waitsLater = false;

private:
    struct Pending
    {
        double start;
        double milliseconds;
    };
    std::optional<Pending> m_pending;
    PortLog &m_log;
};
