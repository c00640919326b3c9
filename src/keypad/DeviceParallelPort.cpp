/*
 * Writes parallel port registers for the keypad interface, keeping one Port record per base
 * address, created on its first write. Each write first makes the port usable: its ppdev device is
 * opened and claimed or, when that fails and the access mode allows, the process takes I/O
 * permission for the four addresses from the base. A failed ioctl closes the port so the next
 * write starts over. A refusal reaches the user only when its device and reason differ from the
 * last ones told.
 */
#include "keypad/DeviceParallelPort.h"

#include "base/UserPrompts.h"
#include "keypad/PortDevices.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define DIALOOM_HAS_RAW_IO 1
#endif

namespace {

QString reasonOf(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool allowRawIo([[maybe_unused]] std::uint16_t base)
{
#ifdef DIALOOM_HAS_RAW_IO
    // ioperm grants base to base + 3, the addresses that offsets 0 to 3 in writeRegister reach.
    return ::ioperm(base, 4, 1) == 0;
#else
    return false;
#endif
}

void rawWrite([[maybe_unused]] std::uint16_t address, [[maybe_unused]] std::uint8_t value)
{
#ifdef DIALOOM_HAS_RAW_IO
    ::outb(value, address);
#endif
}

} // namespace

DeviceParallelPort::DeviceParallelPort(UserPrompts &prompts, SettingsStore settings, Access access)
    : m_prompts(prompts), m_settings(std::move(settings)), m_access(access)
{}

DeviceParallelPort::~DeviceParallelPort()
{
    release();
}

void DeviceParallelPort::release()
{
    for (auto &[base, port] : m_ports)
        closePort(port);
}

void DeviceParallelPort::closePort(Port &port)
{
    // The claim is released before the close, so the port can be claimed again by the next write
    // or another process.
    if (port.fd >= 0) {
        ::ioctl(port.fd, PPRELEASE);
        ::close(port.fd);
        port.fd = -1;
    }
    port.rawIo = false;
}

bool DeviceParallelPort::write(std::uint16_t address, std::uint8_t value)
{
    return writeRegister(address, 0, value);
}

bool DeviceParallelPort::writeRegister(std::uint16_t base, std::uint8_t offset, std::uint8_t value)
{
    // operator[] adds a fresh Port, closed and with nothing told, for a base not seen before.
    Port &port = m_ports[base];
    if (!ensureOpen(base, port))
        return false;
    if (port.rawIo) {
        // Example: base 888 with offset 2 writes the control register at address 890.
        rawWrite(std::uint16_t(base + offset), value);
        return true;
    }
    unsigned char byte = value;
    int request = 0;
    if (offset == 0)
        request = PPWDATA;
    else if (offset == 2)
        request = PPWCONTROL;
    else
        return true; // the kernel offers no write to the other registers
    if (::ioctl(port.fd, request, &byte) < 0) {
        const int err = errno;
        const QString device = deviceFor(base);
        // Dropping the descriptor makes the next write open and claim the device afresh; toldAbout
        // is kept, so the same failure again is not shown twice.
        closePort(port);
        return refuse(base, port, device, reasonOf(err));
    }
    return true;
}

QString DeviceParallelPort::deviceFor(std::uint16_t base) const
{
    return m_override.isEmpty() ? parallelDevicePath(m_settings, base) : m_override;
}

bool DeviceParallelPort::ensureOpen(std::uint16_t base, Port &port)
{
    if (port.fd >= 0 || port.rawIo)
        return true;

    const QString device = deviceFor(base);
    QString reason;
    if (device.isEmpty()) {
        reason = QStringLiteral("no device is set for it (key LPT%1 in the \"Ports\" settings)").arg(base);
    } else {
        const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && ::ioctl(fd, PPCLAIM) == 0) {
            port.fd = fd;
            // Success clears toldAbout, so a later failure is told again even with the same
            // reason.
            port.toldAbout.clear();
            return true;
        }
        reason = reasonOf(errno);
        if (fd >= 0)
            ::close(fd);
    }
    // Raw I/O is tried also when no device is set; if it fails too, the reason shown is the one
    // from the device step.
    if (m_access == Access::PpdevThenRawIo && allowRawIo(base)) {
        port.rawIo = true;
        port.toldAbout.clear();
        return true;
    }
    return refuse(base, port, device, reason);
}

bool DeviceParallelPort::refuse(std::uint16_t base, Port &port, const QString &device, const QString &reason)
{
    // Device and reason together decide whether the user has heard this already; an empty device
    // leaves the bracketed path out of the message.
    const QString told = device + QLatin1Char('\n') + reason;
    if (port.toldAbout != told) {
        port.toldAbout = told;
        const QString where = device.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(device);
        m_prompts.show(QStringLiteral("The parallel port at I/O address %1%2 cannot be used: %3.")
                           .arg(base)
                           .arg(where, reason));
    }
    return false;
}
