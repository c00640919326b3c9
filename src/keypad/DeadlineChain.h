#pragma once

#include <optional>

class Clock;

// The waits of a run of port writes, each measured from the write before it:
// from the previous wait's deadline when the write began on it, so that the
// wake-ups' lateness never adds up over a run; from the moment the write began
// when that was later (work before it, a wake-up another process delayed); and
// from its end when the write itself took long (the thread was held up in it,
// so the bytes may have left late), so that no wait comes out short.
class DeadlineChain
{
public:
    // The wait of `milliseconds` after a write that began at `begun` and
    // returned at `ended` (clock readings). With `later`, the clock may serve
    // it before the next write instead (Clock::sleepLater).
    void waitAfter(Clock &clock, double begun, double ended, double milliseconds, bool later = false);

private:
    // Where the wait after such a write starts.
    double startOf(double begun, double ended) const;

    std::optional<double> m_deadline;
};
