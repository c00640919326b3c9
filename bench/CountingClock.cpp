/*
 * Wraps SystemClock and keeps statistics on the waits passed through it. Each wait is chained to
 * the previous deadline to find time lost between writes; a rest left by sleepLater is checked at
 * the next settle for overrun by the work done meanwhile. Lateness on waking is measured after
 * each wait that sleeps, and count publishes the totals as benchmark counters.
 */
#include "CountingClock.h"

#include "LineWitness.h"

#include <algorithm>
#include <benchmark/benchmark.h>

void CountingClock::chain(double start, double ms)
{
    requested += ms;
    if (witness)
        witness->waited(ms);
    // A wait starting after the previous deadline went out late: deadline 10.0 and start 10.5 add
    // 0.5 to lost.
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
    if (!m_deadline)
        return;
    const double late = now() - *m_deadline;
    latestWake = std::max(latestWake, late);
    if (late > 0.02) // as the drivers tell a write on time from a late one
        wokeLate += late;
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
    m_pending = start + ms;
}

void CountingClock::settle()
{
    if (!m_pending)
        return;
    const double asked = now();
    // Work that reaches settle after the rest ended overran it: pending 20.0 and asked at 20.3 add
    // 0.3.
    const bool over = asked > *m_pending;
    if (over) {
        overrun += asked - *m_pending;
        longestOverrun = std::max(longestOverrun, asked - *m_pending);
    }
    m_pending.reset();
    m_real.settle();
    if (!over) // a rest served late by the work is the work's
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
    state.counters["overrun_ms"] = overrun;
    state.counters["longest_overrun_ms"] = longestOverrun;
    state.counters["woke_late_ms"] = wokeLate;
}
