#include "keypad/SystemClock.h"

#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

using std::chrono::steady_clock;

// The most that the caller's work between two waits (a port write, a look at
// pending events) plus the kernel's lateness in waking us may take for the
// second wait to go on from the end of the first. It is also the most by which
// a wait can come out short.
constexpr auto chainSlack = std::chrono::microseconds(150);

// The kernel wakes a sleeper up to its timer slack (50 us by default) late;
// the waiting thread asks for the least.
void tightenTimerSlack()
{
#if defined(__linux__)
    thread_local bool done = false;
    if (!done) {
        ::prctl(PR_SET_TIMERSLACK, 1UL);
        done = true;
    }
#endif
}

} // namespace

void SystemClock::sleep(std::int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    tightenTimerSlack();
    const auto asked = steady_clock::now();
    const auto start = m_lastDeadline && asked - *m_lastDeadline <= chainSlack ? *m_lastDeadline : asked;
    const auto deadline = start + std::chrono::milliseconds(milliseconds);
    m_lastDeadline = deadline;
    std::this_thread::sleep_until(deadline);
}

void SystemClock::sleepFrom(double start, std::int64_t milliseconds)
{
    tightenTimerSlack();
    const auto deadline = steady_clock::time_point(std::chrono::duration_cast<steady_clock::duration>(
        std::chrono::duration<double, std::milli>(start + double(milliseconds))));
    // Long enough to cover a wake-up that another busy process delays.
    constexpr auto watched = std::chrono::microseconds(400);
    if (steady_clock::now() < deadline - watched)
        std::this_thread::sleep_until(deadline - watched);
    while (steady_clock::now() < deadline) {
    }
    m_lastDeadline = deadline;
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
