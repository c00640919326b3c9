/*
 * Tests the device layer of the serial port against real pseudo-terminals and temporary files.
 * COMn maps to an entry in the "Ports" settings, otherwise to /dev/ttyS(n-1). An open port writes
 * bytes raw, and settings such as "9600,N,8,1" are parsed and applied to the line when the port
 * opens or at once while it is open. Failures raise RunError with a number and a description
 * naming the port, the device and the system's reason. The port number cannot change while the
 * port is open.
 */
#include "base/RunError.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/PseudoTerminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

// COMn of a settings store in a temporary directory, set to a chosen device.
struct SerialFixture
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    DeviceSerialPort port{settings};

    // Saves the device under COMn and then selects port n, so the next open uses that path.
    void setDevice(int n, const QString &path)
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"),
                             QStringLiteral("COM%1").arg(n), path);
        port.setCommPort(n);
    }
};

// On a tcgetattr failure the check fails but a zeroed termios is still returned.
termios lineOf(const PseudoTerminal &pty)
{
    termios t{};
    EXPECT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
    return t;
}

// RunError from a call, or nothing.
template <typename F> std::optional<RunError> runErrorOf(F &&f)
{
    try {
        f();
    } catch (const RunError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

TEST(SerialDevice, ComPortsNameTheDevicesOfTheSettings)
{
    SerialFixture f;
    f.port.setCommPort(3);
    // No settings entry, so COM3 maps to /dev/ttyS2. A saved path replaces that, and COM1 falls
    // back to /dev/ttyS0.
    EXPECT_EQ(f.port.devicePath(), "/dev/ttyS2");
    f.setDevice(3, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(f.port.devicePath(), "/dev/ttyUSB0");
    f.port.setCommPort(1);
    EXPECT_EQ(f.port.devicePath(), "/dev/ttyS0");
}

TEST(SerialDevice, WritesEveryByteRawAndAtOnce)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    SerialFixture f;
    f.setDevice(2, pty.slaveName());
    f.port.open();
    ASSERT_TRUE(f.port.isOpen());

    // All 256 byte values, so any translation or dropped byte shows up in the hex comparison.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    f.port.output(all);
    QByteArray seen;
    // Stops early if a read waits a whole second with nothing arriving, leaving the comparison to
    // report what is missing.
    while (seen.size() < all.size()) {
        const QByteArray more = pty.read(1000);
        if (more.isEmpty())
            break;
        seen += more;
    }
    EXPECT_EQ(seen.toHex(), all.toHex());

    // One byte is readable on the other side without any further call.
    f.port.output(QByteArray(1, char(0x0A)));
    EXPECT_EQ(pty.read(1000), QByteArray(1, char(0x0A)));

    // Output processing, canonical input, echo and software flow control must all be off on the
    // slave.
    const termios t = lineOf(pty);
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
    f.port.drain();
    f.port.close();
    EXPECT_FALSE(f.port.isOpen());
}

// A pseudo-terminal keeps the speed, the stop bits and the parity kind but
// always reports 8 data bits without parity, so those two are checked on the
// line the port builds before it hands it to the driver.
TEST(SerialDevice, LineSettingsReachTheLine)
{
    const struct
    {
        const char *text;
        speed_t speed;
        tcflag_t size;
        tcflag_t parity; // PARENB, PARODD, CMSPAR as wanted
        bool twoStopBits;
    } cases[] = {
        {"9600,N,8,1", B9600, CS8, 0, false},
        {"2400,N,8,2", B2400, CS8, 0, true},
        {"4800,E,7,1", B4800, CS7, PARENB, false},
        {"1200,o,6,1.5", B1200, CS6, PARENB | PARODD, true},
        {"19200,M,5,1", B19200, CS5, PARENB | PARODD | CMSPAR, false},
        {" 115200 , S , 8 , 1 ", B115200, CS8, PARENB | CMSPAR, false},
    };
    // Only these bits are compared on the pty, since the size and the parity-enable bit are not
    // kept there.
    const tcflag_t keptByPty = PARODD | CMSPAR | CSTOPB;
    for (const auto &c : cases) {
        // The parity letter may be lowercase, blanks around fields are accepted, and a stop bit
        // count of 1.5 sets two stop bits.
        const std::optional<LineSettings> line = LineSettings::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(line) << c.text;
        termios built{};
        // Pre-set with processing flags, so the checks below show that setLine clears them.
        built.c_oflag = OPOST | ONLCR;
        built.c_iflag = IXON | ICRNL;
        built.c_lflag = ICANON | ECHO;
        DeviceSerialPort::setLine(built, *line);
        EXPECT_EQ(cfgetospeed(&built), c.speed) << c.text;
        EXPECT_EQ(built.c_cflag & CSIZE, c.size) << c.text;
        EXPECT_EQ(built.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.text;
        EXPECT_EQ(bool(built.c_cflag & CSTOPB), c.twoStopBits) << c.text;
        EXPECT_EQ(built.c_oflag & OPOST, 0u) << c.text;
        EXPECT_EQ(built.c_iflag & (IXON | ICRNL), 0u) << c.text;
        EXPECT_EQ(built.c_lflag & (ICANON | ECHO), 0u) << c.text;

        PseudoTerminal pty;
        ASSERT_TRUE(pty.isValid());
        SerialFixture f;
        f.setDevice(1, pty.slaveName());
        // Set while closed: applied when the port opens.
        f.port.setSettings(QString::fromLatin1(c.text));
        f.port.open();
        termios t = lineOf(pty);
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.text;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.text;
        EXPECT_EQ(t.c_cflag & keptByPty, built.c_cflag & keptByPty) << c.text;
        // The text is returned exactly as given, blanks included.
        EXPECT_EQ(f.port.settings(), QString::fromLatin1(c.text));

        // Set while open: applied at once.
        f.port.setSettings(QStringLiteral("9600,N,8,1"));
        t = lineOf(pty);
        EXPECT_EQ(cfgetospeed(&t), B9600) << c.text;
        // Going back to 9600,N,8,1 clears odd parity, mark or space parity and two stop bits.
        EXPECT_EQ(t.c_cflag & keptByPty, 0u) << c.text;
    }
}

TEST(SerialDevice, UnparsableSettingsAreRefusedAndChangeNothing)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    SerialFixture f;
    f.setDevice(2, pty.slaveName());
    f.port.setSettings(QStringLiteral("2400,O,7,2"));
    f.port.open();
    // Covers an empty text, too few or too many fields, a non-numeric speed, a speed 12345 not in
    // the list, an unknown parity letter, 9 or 4 data bits, 3 stop bits and a wrong separator.
    const QString bad[] = {"",           "9600,N,8",   "abc,N,8,1",   "9600,X,8,1",   "9600,N,9,1",
                           "9600,N,4,1", "9600,N,8,3", "12345,N,8,1", "9600,N,8,1,1", "9600;N;8;1"};
    for (const QString &text : bad) {
        const std::optional<RunError> e = runErrorOf([&] { f.port.setSettings(text); });
        ASSERT_TRUE(e) << text.toStdString();
        EXPECT_TRUE(e->description().contains(QStringLiteral("COM2"))) << e->description().toStdString();
        EXPECT_TRUE(e->description().contains(u'"' + text + u'"')) << e->description().toStdString();
    }
    // After all the refusals, the earlier 2400,O,7,2 is still reported and still on the line, and
    // the port stays open.
    EXPECT_EQ(f.port.settings(), "2400,O,7,2");
    const termios t = lineOf(pty);
    EXPECT_EQ(cfgetospeed(&t), B2400);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), tcflag_t(PARODD | CSTOPB));
    EXPECT_TRUE(f.port.isOpen());
}

// A missing file and a missing directory are told apart by the error number. A plain file opens
// but fails the terminal ioctl.
TEST(SerialDevice, DevicesThatCannotBeUsedNameThePortTheDeviceAndTheReason)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        QString device;
        int number;
        QString reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("ttyMissing")), RunError::FileNotFound, QStringLiteral("No such file")},
        {dir.filePath(QStringLiteral("gone/ttyS0")), RunError::PathNotFound, QStringLiteral("No such file")},
        {plain.fileName(), RunError::PathFileAccess, QStringLiteral("Inappropriate ioctl")},
    };
    for (const auto &c : cases) {
        SerialFixture f;
        f.setDevice(4, c.device);
        const std::optional<RunError> e = runErrorOf([&] { f.port.open(); });
        ASSERT_TRUE(e) << c.device.toStdString();
        EXPECT_EQ(e->number(), c.number) << c.device.toStdString();
        EXPECT_TRUE(e->description().contains(QStringLiteral("COM4"))) << e->description().toStdString();
        EXPECT_TRUE(e->description().contains(c.device)) << e->description().toStdString();
        EXPECT_TRUE(e->description().contains(c.reason)) << e->description().toStdString();
        EXPECT_FALSE(f.port.isOpen());
        // A closed port sends nothing and says so.
        EXPECT_TRUE(runErrorOf([&] { f.port.output("x"); }));
    }
}

TEST(SerialDevice, DeviceWithoutPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QTemporaryDir dir;
    QFile locked(dir.filePath(QStringLiteral("ttyLocked")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // No permission bits, so a non-root open is refused with PermissionDenied.
    locked.setPermissions({});
    SerialFixture f;
    f.setDevice(1, locked.fileName());
    const std::optional<RunError> e = runErrorOf([&] { f.port.open(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), RunError::PermissionDenied);
    EXPECT_TRUE(e->description().contains(QStringLiteral("COM1")));
    EXPECT_TRUE(e->description().contains(locked.fileName()));
}

TEST(SerialDevice, PortNumberStaysWhileThePortIsOpen)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    SerialFixture f;
    f.setDevice(1, pty.slaveName());
    f.port.open();
    f.port.open(); // opening an open port changes nothing
    // Changing the port while it is open raises RunError and keeps COM1, and the same change
    // succeeds once the port is closed.
    EXPECT_TRUE(runErrorOf([&] { f.port.setCommPort(2); }));
    EXPECT_EQ(f.port.commPort(), 1);
    f.port.close();
    f.port.setCommPort(2);
    EXPECT_EQ(f.port.commPort(), 2);
}
