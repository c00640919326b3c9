/*
 * Drives one serial line through a termios device file: the COM number picks the device and the
 * settings text its speed and framing, and output writes bytes in a blocking loop. Settings are
 * parsed and kept while closed, then applied at open, or at once on an open line. Each failure is
 * thrown as a RunError whose text names the COM port, the device file, the step and the system's
 * reason. A write that finds the device gone closes the descriptor but keeps the port counted as
 * open, so the next output opens it again.
 */
#include "keypad/DeviceSerialPort.h"

#include "base/RunError.h"
#include "keypad/PortDevices.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t speedConstant(int baud)
{
    // Only rates LineSettings::parse accepts reach here, and each has its own case; B0 is left for
    // any other number.
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    default: return B0;
    }
}

tcflag_t sizeFlag(int dataBits)
{
    // Anything other than 5 to 7 gets CS8; parse lets only 5 to 8 through.
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

} // namespace

DeviceSerialPort::DeviceSerialPort(SettingsStore settings) : m_settings(std::move(settings))
{
    // The default text 9600,N,8,1 parses, so the dereference has a value.
    m_line = *LineSettings::parse(m_settingsText);
}

DeviceSerialPort::~DeviceSerialPort()
{
    close();
}

QString DeviceSerialPort::portName() const
{
    return QStringLiteral("COM%1").arg(m_port);
}

QString DeviceSerialPort::devicePath() const
{
    return m_override.isEmpty() ? serialDevicePath(m_settings, m_port) : m_override;
}

void DeviceSerialPort::fail(int err, const QString &what, const QString &path) const
{
    // Only the error number of the errno-based RunError is kept; the text is rebuilt as the COM
    // name, the device in brackets, the step and the system's reason.
    const RunError classic = RunError::fromErrno(err, path);
    throw RunError(classic.number(),
                   QStringLiteral("%1 (%2) %3: %4")
                       .arg(portName(), path, what, QString::fromLocal8Bit(std::strerror(err))));
}

void DeviceSerialPort::setCommPort(int port)
{
    // Choosing the current number again is accepted even while the port is open.
    if (port == m_port)
        return;
    if (isOpen())
        throw RunError(RunError::General,
                       portName() + QStringLiteral(" is open; close it before choosing another port."));
    m_port = port;
}

void DeviceSerialPort::open()
{
    if (m_fd >= 0)
        return;
    // Zero or a negative number names no device.
    if (m_port < 1)
        throw RunError(RunError::General,
                       portName() + QStringLiteral(" is not a serial port: use COM1 to COM4."));

    const QString path = devicePath();
    const QString cannotOpen = QStringLiteral("cannot be opened");
    // Non-blocking only for the open itself, so a line without carrier cannot hang it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(errno, cannotOpen, path);
    try {
        if (!::isatty(fd))
            fail(ENOTTY, cannotOpen, path);
        // No second program (a terminal, a modem manager) may open the line while we drive it.
        ::ioctl(fd, TIOCEXCL);
        // Clearing O_NONBLOCK after the open makes the later writes block.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            fail(errno, cannotOpen, path);
        // A line that cannot take the settings fails the open, and the catch below closes the
        // descriptor before the error goes on.
        applyLine(fd, m_line, m_settingsText, path);
        ::tcflush(fd, TCIOFLUSH);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // State is set only once every step has succeeded; m_device keeps the path actually opened,
    // even if the override changes later.
    m_fd = fd;
    m_device = path;
    m_lost = false;
}

void DeviceSerialPort::close()
{
    // Cleared first, so closing also ends the away state of a port whose device was lost.
    m_lost = false;
    if (m_fd < 0)
        return;
    // The claim ends with us, even if another program still holds the line open.
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_device.clear();
}

void DeviceSerialPort::applyLine(int fd, const LineSettings &line, const QString &text,
                                 const QString &path) const
{
    termios t{};
    if (::tcgetattr(fd, &t) < 0)
        fail(errno, QStringLiteral("cannot be set up"), path);
    setLine(t, line);
    if (::tcsetattr(fd, TCSANOW, &t) < 0)
        fail(errno, QStringLiteral("cannot be set to %1").arg(text), path);
}

void DeviceSerialPort::setLine(termios &t, const LineSettings &line)
{
    // Raw bytes: no translation of line ends, no flow control, no echo.
    ::cfmakeraw(&t);
    // Software flow control and all framing bits are cleared, so only what the settings ask for is
    // set below.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL makes the line ignore the modem control lines; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD | sizeFlag(line.dataBits);
    switch (line.parity) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    // Mark parity is stick parity with the odd sense, space parity with the even sense; N leaves
    // parity off.
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // termios has no 1.5 stop bits; a UART sends 1.5 for 5 data bits when told two.
    if (line.stopBits != LineSettings::StopBits::One)
        t.c_cflag |= CSTOPB;
    // With VMIN and VTIME at zero a read returns at once with whatever is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = speedConstant(line.baud);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
}

void DeviceSerialPort::setSettings(const QString &settings)
{
    // Parsed before anything changes: an invalid text, or a tcsetattr the open line refuses,
    // throws and leaves the old settings in place.
    const std::optional<LineSettings> line = LineSettings::parse(settings);
    if (!line)
        throw RunError(
            RunError::General,
            QStringLiteral(
                "%1: the line settings \"%2\" are not valid; they must read like 9600,N,8,1 (baud rate, parity N, E, O, M or S, data bits 5 to 8, stop bits 1, 1.5 or 2).")
                .arg(portName(), settings));
    if (m_fd >= 0)
        applyLine(m_fd, *line, settings, m_device);
    m_settingsText = settings;
    m_line = *line;
}

void DeviceSerialPort::output(const QByteArray &bytes)
{
    if (!isOpen())
        throw RunError(RunError::General, portName() + QStringLiteral(" is not open."));
    // After a lost device m_fd is negative while isOpen still holds, so this opens it again; if
    // the device is still away, open throws.
    if (m_fd < 0)
        open(); // the device was away; it tells when it still is
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        // A short write goes on from where the driver stopped: 3 of 5 bytes taken leaves 2 for the
        // next round.
        if (n > 0) {
            data += n;
            left -= n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // Waits until the driver can take more, then the loop tries the write again.
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            // A write that returned 0 counts as EIO.
            const int err = n < 0 ? errno : EIO;
            // Copied before close clears m_device, so the message still names the device.
            const QString device = m_device;
            // An unplugged adapter: this descriptor is dead for good, and the
            // device comes back as a new one.
            if (err == EIO || err == ENXIO || err == ENODEV) {
                close();
                m_lost = true;
            }
            fail(err, QStringLiteral("cannot be written"), device);
        }
    }
}

void DeviceSerialPort::drain()
{
    // tcdrain waits until every written byte has left; an interrupted wait is started again, other
    // errors are passed over, and a closed port returns at once.
    if (m_fd >= 0)
        while (::tcdrain(m_fd) < 0 && errno == EINTR) {
        }
}
