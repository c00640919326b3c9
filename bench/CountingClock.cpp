#include "CountingClock.h"

#include "LineWitness.h"

#include <algorithm>
#include <benchmark/benchmark.h>

void CountingClock::chain(double start, double ms)
{
    requested += ms;
    if (witness)
        witness->waited(ms);
    if (m_deadline && start > *m_deadline) {
        const double loss = start - *m_deadline;
        lost += loss;
        longestLoss = std::max(longestLoss, loss);
        ++losses;
    }
    m_deadline = start + ms;
}

void CountingClock::woke()
{
    if (m_deadline)
        latestWake = std::max(latestWake, now() - *m_deadline);
}

void CountingClock::sleep(std::int64_t ms)
{
    settle();
    chain(now(), double(ms));
    m_real.sleep(ms);
    woke();
}

void CountingClock::sleepFrom(double start, double ms)
{
    settle();
    chain(start, ms);
    m_real.sleepFrom(start, ms);
    woke();
}

void CountingClock::sleepLater(double start, double ms)
{
    settle();
    chain(start, ms);
    m_real.sleepLater(start, ms);
    m_pending = true;
}

void CountingClock::settle()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_real.settle();
    woke();
}

double CountingClock::now() const
{
    return m_real.now();
}

void CountingClock::count(benchmark::State &state) const
{
    state.counters["lost_ms"] = lost;
    state.counters["longest_loss_ms"] = longestLoss;
    state.counters["losses"] = losses;
    state.counters["latest_wake_ms"] = latestWake;
}
