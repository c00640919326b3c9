#include "keypad/SystemClock.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using std::chrono::steady_clock;

// The kernel wakes a sleeper late by its timer slack (50 us by default) plus
// the scheduling delay. Summed over the thousands of 2 ms waits of a download
// that makes it percents slower than its waits, so the last part of every
// wait is spun, and the slack of the waiting thread is made as small as it goes.
constexpr auto spinMargin = std::chrono::microseconds(200);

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

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

} // namespace

void SystemClock::sleep(std::int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    tightenTimerSlack();
    std::this_thread::sleep_until(deadline - spinMargin);
    while (steady_clock::now() < deadline)
        relax();
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
