#include "PtyReader.h"

#include <chrono>
#include <poll.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

PtyReader::PtyReader(int master, std::size_t chunk, Sink sink)
    : m_master(master), m_chunk(chunk), m_sink(std::move(sink)), m_thread([this] { run(); })
{}

PtyReader::~PtyReader()
{
    m_stop = true;
    m_thread.join();
}

double PtyReader::nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PtyReader::run()
{
    // The witness must not wake later than the writer it times: real-time
    // scheduling where the system grants it, as the writer has.
    sched_param realTime{};
    realTime.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
    ::sched_setscheduler(0, SCHED_FIFO, &realTime);
    std::vector<char> buffer(m_chunk);
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
        const double t = nowMs();
        if (n > 0)
            m_sink(buffer.data(), n, t);
    }
}
