#pragma once

#include "keypad/SystemClock.h"

#include <optional>

class LineWitness;
namespace benchmark {
class State;
}

// The real clock, adding up the waits asked of it and the time lost between
// them: a wait that starts later than the previous one ended (a write that
// went out late) adds that much to the run.
class CountingClock : public Clock
{
public:
    void sleep(std::int64_t ms) override;
    void sleepFrom(double start, double ms) override;
    void sleepLater(double start, double ms) override;
    void settle() override;
    void relax() override { m_real.relax(); }
    double now() const override;
    // The losses as the benchmark's counters.
    void count(benchmark::State &state) const;

    // Told of every wait, when set.
    LineWitness *witness = nullptr;

    double requested = 0;
    double lost = 0;        // summed over the run
    double longestLoss = 0; // the largest single loss
    int losses = 0;         // waits that started late
    double latestWake = 0;  // how late a timed wait returned, at worst
    // Of what was lost: the work between keys that outlasted the rest left
    // for it (the program's own), and the waits that returned late (the
    // machine's: a wake-up, another process, the host).
    double overrun = 0;
    double longestOverrun = 0;
    double wokeLate = 0;

private:
    void chain(double start, double ms);
    void woke();

    SystemClock m_real;
    std::optional<double> m_deadline;
    std::optional<double> m_pending; // the deadline of a rest left for later
};
