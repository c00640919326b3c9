#pragma once

#include <cmath>
#include <cstdint>

// Time as the keypad protocol sees it: sleeps that pace the port writes.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual void sleep(std::int64_t milliseconds) = 0;
    // Sleeps until `milliseconds` after `start` (a now() reading): a wait
    // measured from a deadline rather than from the moment it is asked for.
    virtual void sleepFrom(double start, double milliseconds)
    {
        const double left = start + milliseconds - now();
        sleep(left > 0 ? std::int64_t(std::ceil(left)) : 0);
    }
    // Like sleepFrom, but the wait may be served by the next sleep or settle()
    // instead: the caller's work meanwhile then counts toward it.
    virtual void sleepLater(double start, double milliseconds) { sleepFrom(start, milliseconds); }
    // Serves a wait that sleepLater left for later.
    virtual void settle() {}
    // Called once the byte a wait timed is out: the end of the stretch in
    // which the waiting thread may have run ahead of everything else.
    virtual void relax() {}
    // Milliseconds since an arbitrary start; only differences mean anything.
    virtual double now() const = 0;
};
