#include "keypad/SystemClock.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <thread>

#if defined(__linux__)
#include <sched.h>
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
    settle();
    if (milliseconds > 0) {
        tightenTimerSlack();
        const auto asked = steady_clock::now();
        const auto start = m_lastDeadline && asked - *m_lastDeadline <= chainSlack ? *m_lastDeadline : asked;
        waitUntil(start + std::chrono::milliseconds(milliseconds));
    }
    // A plain sleep times no byte: without an event loop to watch, the thread
    // goes back to its own priority right away.
    relax();
}

void SystemClock::sleepFrom(double start, double milliseconds)
{
    settle();
    waitUntil(deadlineAfter(start, milliseconds));
}

void SystemClock::sleepLater(double start, double milliseconds)
{
    settle();
    m_pending = deadlineAfter(start, milliseconds);
}

void SystemClock::settle()
{
    if (!m_pending)
        return;
    const steady_clock::time_point deadline = *m_pending;
    m_pending.reset();
    waitUntil(deadline);
}

steady_clock::time_point SystemClock::deadlineAfter(double start, double milliseconds)
{
    return steady_clock::time_point(std::chrono::duration_cast<steady_clock::duration>(
        std::chrono::duration<double, std::milli>(start + milliseconds)));
}

void SystemClock::waitUntil(steady_clock::time_point deadline)
{
    tightenTimerSlack();
    raise();
    // Long enough to cover a wake-up that another busy process delays.
    constexpr auto watched = std::chrono::microseconds(400);
    if (steady_clock::now() < deadline - watched)
        std::this_thread::sleep_until(deadline - watched);
    while (steady_clock::now() < deadline) {
    }
    m_lastDeadline = deadline;
}

void SystemClock::raise()
{
#if defined(__linux__)
    // At the lowest real-time priority the thread wakes, and writes its byte,
    // ahead of ordinary busy processes. Most users have no right to it; then
    // the watch in waitUntil is all there is.
    if (m_raised || m_realTimeRefused)
        return;
    m_formerPolicy = ::sched_getscheduler(0);
    ::sched_getparam(0, &m_formerParam);
    sched_param realTime{};
    realTime.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
    m_raised =
        m_formerPolicy >= 0 && ::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &realTime) == 0;
    m_realTimeRefused = !m_raised;
    if (!m_raised || m_idleWatch)
        return;
    // The short work between the bytes of a run of keys (the next record, a
    // look at pending events) stays ahead too: a busy process taking the core
    // there would make the next byte late. The thread goes back to its own
    // priority as soon as it would wait for events: the run is over, or it
    // asks the user something.
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance(QThread::currentThread())) {
        m_idleWatch = QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [this] { lower(); });
        m_watchedThread = QThread::currentThread();
    }
#endif
}

void SystemClock::relax()
{
    // Kept up until the thread idles when something watches for that.
    if (!m_idleWatch || QThread::currentThread() != m_watchedThread)
        lower();
}

void SystemClock::lower()
{
#if defined(__linux__)
    if (m_raised)
        ::sched_setscheduler(0, m_formerPolicy, &m_formerParam);
#endif
    m_raised = false;
}

SystemClock::~SystemClock()
{
    if (m_idleWatch)
        QObject::disconnect(m_idleWatch);
    lower();
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
