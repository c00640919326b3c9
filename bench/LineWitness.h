#pragma once

#include "keypad/SerialPort.h"

#include <cstdint>
#include <vector>

namespace benchmark {
class State;
}

// Stands between the program and its serial port and notes the moment each
// byte is handed to the driver, with the waits the program asked for before
// the next one: what the line sees, without the delay a pseudo-terminal adds
// on its way to the reader (its buffer is pushed on by a kernel worker thread
// at ordinary priority, which busy processes hold up by milliseconds).
class LineWitness : public SerialPort
{
public:
    // Room for a whole download up front: growing the list mid-run would
    // copy it into fresh memory between two bytes.
    explicit LineWitness(SerialPort &port) : m_port(port) { m_bytes.reserve(1 << 16); }

    void setCommPort(int port) override { m_port.setCommPort(port); }
    int commPort() const override { return m_port.commPort(); }
    void open() override { m_port.open(); }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    void setSettings(const QString &settings) override { m_port.setSettings(settings); }
    QString settings() const override { return m_port.settings(); }
    void output(const QByteArray &bytes) override;
    void drain() override { m_port.drain(); }

    // The clock tells of every wait it is asked for.
    void waited(double milliseconds);

    struct Byte
    {
        std::uint8_t value;
        double at;       // handed to the driver, steady clock ms
        double required; // the waits asked for until the next byte
    };
    const std::vector<Byte> &bytes() const { return m_bytes; }

    // Counters: how much longer the longest gap between two bytes came out
    // than the waits between them, and the shortest; the same for the holds
    // of a keypad interface's keys (key-down to key-up) when the bytes are
    // keys of seven bytes each.
    void count(benchmark::State &state) const;

private:
    SerialPort &m_port;
    std::vector<Byte> m_bytes;
};
