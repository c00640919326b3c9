#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <thread>

// Reads the master side of a pseudo-terminal on a thread of its own, handing
// every chunk that arrives to `sink` with the time it came in.
class PtyReader
{
public:
    using Sink = std::function<void(const char *data, ssize_t size, double ms)>;

    PtyReader(int master, std::size_t chunk, Sink sink);
    ~PtyReader();

    // The steady clock in milliseconds, as the chunks are stamped.
    static double nowMs();

private:
    void run();

    int m_master;
    std::size_t m_chunk;
    Sink m_sink;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
