#pragma once

#include "base/SettingsStore.h"
#include "keypad/LineSettings.h"
#include "keypad/SerialPort.h"

struct termios;

// A real serial line through termios. COMn is the device the "Ports" settings
// name for it. Bytes go to the driver unbuffered and in blocking mode, so each
// is on its way before the caller's next wait begins.
class DeviceSerialPort : public SerialPort
{
public:
    explicit DeviceSerialPort(SettingsStore settings);
    ~DeviceSerialPort() override;
    DeviceSerialPort(const DeviceSerialPort &) = delete;
    DeviceSerialPort &operator=(const DeviceSerialPort &) = delete;

    // Throws RunError while the port is open, as changing a line in use would.
    void setCommPort(int port) override;
    int commPort() const override { return m_port; }
    // Opening an open port changes nothing.
    void open() override;
    void close() override;
    // Also while the device is away after a write found it gone: the next
    // output opens it again, so an adapter plugged back in works at once.
    bool isOpen() const override { return m_fd >= 0 || m_lost; }
    // Remembered while closed and applied at the next open.
    void setSettings(const QString &settings) override;
    QString settings() const override { return m_settingsText; }
    void output(const QByteArray &bytes) override;
    void drain() override;

    // The device file of the current port number.
    QString devicePath() const;
    // A device file that stands for every port number instead of the "Ports"
    // settings; empty goes back to them.
    void setDeviceOverride(const QString &device) { m_override = device; }

    // Makes t a raw line with these settings (no translation, no flow control).
    static void setLine(termios &t, const LineSettings &line);

private:
    QString portName() const;
    [[noreturn]] void fail(int err, const QString &what, const QString &path) const;
    void applyLine(int fd, const LineSettings &line, const QString &text, const QString &path) const;

    SettingsStore m_settings;
    int m_port = 1;
    int m_fd = -1;
    bool m_lost = false; // open, but the device went away under it
    QString m_device;    // of the open port
    QString m_override;
    QString m_settingsText = QStringLiteral("9600,N,8,1");
    LineSettings m_line;
};
