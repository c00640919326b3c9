/*
 * Wraps a pseudo-terminal pair for the serial tests: the program writes to the slave by its name,
 * and the test reads the master side. PtyWitnessClock advances a virtual time in the port log and,
 * before each wait, logs whatever bytes have reached the master, so the bytes carry the time at
 * which they had arrived.
 */
#include "keypad/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

// If openpty fails, both descriptors are left at -1, so isValid is false and the destructor closes
// nothing.
PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // The master is made non-blocking after this, so that read can drain it without hanging.
    m_name = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

// Returns empty when nothing arrives within firstByteMs. Otherwise it keeps reading until the
// non-blocking read returns no more data or an error.
QByteArray PseudoTerminal::read(int firstByteMs)
{
    QByteArray out;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, firstByteMs) <= 0)
        return out;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    return out;
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    // A short write counts as failure, as does a write error.
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

void PtyWitnessClock::collect(int firstByteMs)
{
    const QByteArray bytes = m_pty.read(firstByteMs);
    if (!bytes.isEmpty())
        m_log.entries.push_back({PortLog::Kind::Serial, m_log.time, 0, 0, bytes, 0});
}

// Collects first, so bytes sent before this wait are stamped with the time the wait began. A zero
// or negative wait is logged but does not move the time.
void PtyWitnessClock::sleep(std::int64_t milliseconds)
{
    collect();
    m_log.entries.push_back({PortLog::Kind::Sleep, m_log.time, 0, 0, {}, milliseconds});
    if (milliseconds > 0)
        m_log.time += double(milliseconds);
}
