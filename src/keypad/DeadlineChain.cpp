#include "keypad/DeadlineChain.h"

#include "base/Clock.h"

#include <cmath>

namespace {
// A write that begins this soon after the deadline began on it: the steps
// from the end of the wait to the write itself.
constexpr double onTime = 0.02;
// A write that returns later than this after it began was held up (handing a
// byte to a driver takes some 10-100 us): its bytes may have left late.
constexpr double longWrite = 0.1;
} // namespace

double DeadlineChain::startOf(double begun, double ended) const
{
    if (ended - begun > longWrite)
        return ended;
    if (m_deadline && std::abs(begun - *m_deadline) <= onTime)
        return *m_deadline;
    return begun;
}

void DeadlineChain::waitAfter(Clock &clock, double begun, double ended, double milliseconds, bool later)
{
    const double start = startOf(begun, ended);
    m_deadline = start + milliseconds;
    if (later)
        clock.sleepLater(start, milliseconds);
    else
        clock.sleepFrom(start, milliseconds);
}
