#pragma once

#include "keypad/PortLog.h"
#include "keypad/SerialPort.h"

// Logs opens, settings and output with their virtual time; used by tests and benchmarks.
class RecordingSerialPort : public SerialPort
{
public:
    explicit RecordingSerialPort(PortLog &log) : m_log(log) {}

    void setCommPort(int port) override { m_port = port; }
    int commPort() const override { return m_port; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setSettings(const QString &settings) override;
    QString settings() const override { return m_settings; }
    void output(const QByteArray &bytes) override;
    void drain() override;

    bool failOpen = false;   // simulate a device that cannot be opened
    bool failOutput = false; // simulate a write error
    // Simulate a line that fails one output and then works again: the output
    // with this 0-based number, counting every output tried.
    int failOutputNumber = -1;
    // Virtual milliseconds each output takes: a driver held up in the write.
    double outputTakes = 0;

private:
    PortLog &m_log;
    int m_port = 1;
    int m_tried = 0;
    bool m_open = false;
    QString m_settings = QStringLiteral("9600,N,8,1");
};
