#pragma once

#include "base/Clock.h"

class QThread;

#include <QMetaObject>

#include <chrono>
#include <optional>

#include <sched.h>

// The real clock: sleeps block the calling thread. A wait that follows the
// previous one after no more than a port write and a look at pending events is
// measured from the previous wait's end, so that small work between the waits
// of a key press does not add to every wait; after any longer pause a wait is
// measured from the moment it is asked for.
class SystemClock : public Clock
{
public:
    SystemClock() = default;
    ~SystemClock() override;
    SystemClock(const SystemClock &) = delete;
    SystemClock &operator=(const SystemClock &) = delete;
    void sleep(std::int64_t milliseconds) override;
    // Wakes a little early and watches the clock for the rest, so that the
    // deadline is met to the microsecond rather than to the scheduler's whim.
    void sleepFrom(double start, double milliseconds) override;
    void sleepLater(double start, double milliseconds) override;
    void settle() override;
    // A wait raises the thread to real-time priority where the system allows
    // it; this puts it back, or, in a thread with an event loop, leaves that
    // to the moment the loop would next wait for events.
    void relax() override;
    double now() const override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    static TimePoint deadlineAfter(double start, double milliseconds);
    void waitUntil(TimePoint deadline);
    void raise();
    void lower();

    std::optional<TimePoint> m_lastDeadline;
    std::optional<TimePoint> m_pending;
    bool m_raised = false;
    bool m_realTimeRefused = false;
    int m_formerPolicy = 0;
    sched_param m_formerParam{};
    QMetaObject::Connection m_idleWatch;
    QThread *m_watchedThread = nullptr;
};
