#pragma once

#include "base/SettingsStore.h"
#include "keypad/ParallelPort.h"

#include <QString>
#include <map>

class UserPrompts;

// A real parallel port. It is reached through the kernel's ppdev driver
// (/dev/parportN, chosen by the "Ports" settings): data and control registers
// are written with PPWDATA and PPWCONTROL, and base + 3 has no ppdev
// counterpart, so that write is left out. When the device cannot be opened and
// the process may use the I/O addresses itself (ioperm), every write goes to
// its exact address instead. A port that cannot be used is told to the user
// once, with the device and the reason, until it works again; every write to
// it returns false.
class DeviceParallelPort : public ParallelPort
{
public:
    enum class Access { PpdevThenRawIo, PpdevOnly };

    DeviceParallelPort(UserPrompts &prompts, SettingsStore settings, Access access = Access::PpdevThenRawIo);
    ~DeviceParallelPort() override;
    DeviceParallelPort(const DeviceParallelPort &) = delete;
    DeviceParallelPort &operator=(const DeviceParallelPort &) = delete;

    // A bare address is the data register of the port at that address.
    bool write(std::uint16_t address, std::uint8_t value) override;
    bool writeRegister(std::uint16_t base, std::uint8_t offset, std::uint8_t value) override;

    // Gives every claimed port back to the kernel; the next write claims it again.
    void release();
    // A device file that stands for every I/O address instead of the "Ports"
    // settings; empty goes back to them.
    void setDeviceOverride(const QString &device) { m_override = device; }

private:
    struct Port
    {
        int fd = -1;
        bool rawIo = false;
        QString toldAbout; // device and reason last told, until the port works again
    };

    QString deviceFor(std::uint16_t base) const;
    bool ensureOpen(std::uint16_t base, Port &port);
    bool refuse(std::uint16_t base, Port &port, const QString &device, const QString &reason);
    void closePort(Port &port);

    UserPrompts &m_prompts;
    SettingsStore m_settings;
    Access m_access;
    QString m_override;
    std::map<std::uint16_t, Port> m_ports;
};
