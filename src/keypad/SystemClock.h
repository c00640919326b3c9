#pragma once

#include "base/Clock.h"

#include <chrono>
#include <optional>

// The real clock: sleeps block the calling thread. A wait that follows the
// previous one after no more than a port write and a look at pending events is
// measured from the previous wait's end, so that small work between the waits
// of a key press does not add to every wait; after any longer pause a wait is
// measured from the moment it is asked for.
class SystemClock : public Clock
{
public:
    void sleep(std::int64_t milliseconds) override;
    // Wakes a little early and watches the clock for the rest, so that the
    // deadline is met to the microsecond rather than to the scheduler's whim.
    void sleepFrom(double start, std::int64_t milliseconds) override;
    double now() const override;

private:
    std::optional<std::chrono::steady_clock::time_point> m_lastDeadline;
};
