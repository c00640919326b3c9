#pragma once

#include <QByteArray>
#include <QString>

// The serial line to the keypad interface or the PRO64 (COM1-COM4).
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Port number 1-4; set while the port is closed.
    virtual void setCommPort(int port) = 0;
    virtual int commPort() const = 0;

    // Opens the port; throws RunError when the device cannot be opened.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Line settings in the "9600,N,8,1" form; throws RunError on a malformed text.
    virtual void setSettings(const QString &settings) = 0;
    virtual QString settings() const = 0;

    // Puts every byte on the line in order, at once; throws RunError on failure.
    virtual void output(const QByteArray &bytes) = 0;
    // Waits until everything written has left the driver.
    virtual void drain() = 0;
};
