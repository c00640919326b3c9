#pragma once

#include "base/Clock.h"
#include "keypad/PortLog.h"

#include <QByteArray>
#include <QString>

// A real pseudo-terminal: the program opens the slave by its name, the test
// reads what arrives on the master side and looks at the slave's line.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_name; }
    int slaveFd() const { return m_slave; }

    // What has arrived on the master side; waits up to firstByteMs for the
    // first byte, then takes whatever else is already there.
    QByteArray read(int firstByteMs);
    // Types `bytes` as if at the terminal; false when they could not all be written.
    bool write(const QByteArray &bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_name;
};

// A virtual clock that, at every wait, first takes the bytes that reached the
// master side and logs them as serial output at that virtual time. A byte the
// port still held back when the wait began shows up late, after the wait.
class PtyWitnessClock : public Clock
{
public:
    PtyWitnessClock(PortLog &log, PseudoTerminal &pty) : m_log(log), m_pty(pty) {}
    void sleep(std::int64_t milliseconds) override;
    double now() const override { return m_log.time; }
    // Logs whatever arrived after the last wait.
    void collect(int firstByteMs = 200);

private:
    PortLog &m_log;
    PseudoTerminal &m_pty;
};
