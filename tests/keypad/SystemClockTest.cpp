#include "keypad/SystemClock.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The real clock against the wall: a rest left for later takes in the work
// done meanwhile (it ends at the later of its deadline and the work's end), a
// rest served at once comes before the work; neither ever ends early.
TEST(SystemClock, ARestLeftForLaterTakesInTheWorkDoneMeanwhile)
{
    using namespace std::chrono_literals;
    const struct
    {
        bool later;
        std::chrono::milliseconds work;
    } cases[] = {{true, 10ms}, {false, 10ms}, {true, 45ms}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.later ? "later, " : "at once, ") << c.work.count() << " ms of work");
        SystemClock clock;
        const double start = clock.now();
        if (c.later)
            clock.sleepLater(start, 30);
        else
            clock.sleepFrom(start, 30);
        const double workStart = clock.now();
        std::this_thread::sleep_for(c.work);
        const double workEnd = clock.now();
        clock.settle();
        const double end = clock.now();
        clock.relax();
        if (c.later) {
            EXPECT_GE(end - start, 30.0);
            // A busy machine may wake the work late; the rest adds nothing past its deadline.
            EXPECT_LE(end - std::max(start + 30, workEnd), 2.0);
        } else {
            EXPECT_GE(workStart - start, 30.0);
        }
    }
}

// A plain sleep serves a rest still pending first: the two never overlap.
TEST(SystemClock, ASleepServesThePendingRestFirst)
{
    SystemClock clock;
    const double start = clock.now();
    clock.sleepLater(start, 20);
    clock.sleep(10);
    EXPECT_GE(clock.now() - start, 30.0);
}

} // namespace

// Real-time priority, where the system grants it, lasts from a wait through
// the work up to the next byte, and ends when the thread would wait for
// events; a thread without an event loop goes back as soon as its byte is out.
TEST(SystemClock, RealTimePriorityEndsWhenTheThreadIdles)
{
    const int own = sched_getscheduler(0);
    auto policy = [] { return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK; };
    {
        SystemClock clock;
        clock.sleepLater(clock.now(), 5);
        clock.sleep(5);
        if (policy() != SCHED_FIFO)
            GTEST_SKIP() << "real-time priority is not granted here";
        clock.relax();
        EXPECT_EQ(policy(), SCHED_FIFO);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.processEvents(); // nothing to wait for: still raised
        EXPECT_EQ(policy(), SCHED_FIFO);
        loop.exec();
        EXPECT_EQ(sched_getscheduler(0), own);
    }
    std::thread worker([&] {
        SystemClock clock;
        clock.sleepFrom(clock.now(), 2);
        EXPECT_EQ(policy(), SCHED_FIFO);
        clock.relax();
        EXPECT_EQ(sched_getscheduler(0), own);
    });
    worker.join();
}
