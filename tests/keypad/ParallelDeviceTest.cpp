/*
 * Tests how parallel port addresses become device paths and how a device that cannot be used is
 * reported. The path comes from an "LPTn" entry in the settings, otherwise from the kernel's
 * base-addr files, otherwise from the usual numbering. A Program runs on a ppdev-only port layer,
 * so that a failing device produces one prompt and every key press that uses it returns false
 * without waiting.
 */
#include "app/Program.h"
#include "keypad/DeviceParallelPort.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/PortDevices.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "support/ScriptedPrompts.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Creates the parent directories first. Because ASSERT_TRUE returns from this void function, a
// failed open leaves the file unwritten and marks the test as failed.
void saveFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A Program on the ppdev port layer (raw I/O left out, so no test touches a
// real I/O address even when it runs as root).
struct ParallelFixture
{
    // Members are built in declaration order. The directory must exist before settings and program
    // take paths inside it, and log must exist before the serial port and the clock that write to
    // it.
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    RecordingSerialPort serial{log};
    DeviceParallelPort parallel{prompts, settings, DeviceParallelPort::Access::PpdevOnly};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};

    // Stores the device under "Dialoom"/"Ports" with the key LPT followed by the decimal address,
    // for example LPT888.
    void setDevice(std::uint16_t base, const QString &path)
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"),
                             QStringLiteral("LPT%1").arg(base), path);
    }
};

} // namespace

TEST(ParallelDevice, AddressesNameTheDevicesOfTheSettingsOrOfTheKernel)
{
    QTemporaryDir dir;
    const SettingsStore settings(dir.filePath(QStringLiteral("config")));
    const QString noProc = dir.filePath(QStringLiteral("noproc"));
    const QString proc = dir.filePath(QStringLiteral("proc"));
    // Each base-addr file holds two tab-separated numbers. Address 888 appears first in parport1,
    // so the kernel's numbering maps it to /dev/parport1.
    saveFile(proc + QStringLiteral("/parport0/base-addr"), "956\t1980\n");
    saveFile(proc + QStringLiteral("/parport1/base-addr"), "888\t1912\n");

    // Without kernel files, the usual addresses 888, 632 and 956 map to parport0, parport1 and
    // parport2, and any other address, such as 5, gives an empty path.
    EXPECT_EQ(parallelDevicePath(settings, 888, noProc), "/dev/parport0");
    EXPECT_EQ(parallelDevicePath(settings, 632, noProc), "/dev/parport1");
    EXPECT_EQ(parallelDevicePath(settings, 956, noProc), "/dev/parport2");
    EXPECT_EQ(parallelDevicePath(settings, 5, noProc), "");
    // The kernel's own numbering wins over the usual one.
    EXPECT_EQ(parallelDevicePath(settings, 888, proc), "/dev/parport1");
    EXPECT_EQ(parallelDevicePath(settings, 956, proc), "/dev/parport0");
    // 632 is in neither base-addr file, so it keeps its usual name, even though parport1 is also
    // the kernel's name for 888.
    EXPECT_EQ(parallelDevicePath(settings, 632, proc), "/dev/parport1");

    // The save goes through a copy because settings is const. The next line shows that the
    // original store sees the saved entry, and that an explicit entry beats the kernel's
    // numbering.
    SettingsStore(settings).SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"),
                                        QStringLiteral("LPT888"), QStringLiteral("/dev/parport7"));
    EXPECT_EQ(parallelDevicePath(settings, 888, proc), "/dev/parport7");
}

// Covers a path that does not exist and a plain file on which the port's ioctl fails. In both
// cases, two presses give one message naming the address, the device and the system's reason.
TEST(ParallelDevice, PortThatCannotBeUsedIsToldOnceAndEveryKeyFails)
{
    ParallelFixture f;
    QFile plain(f.dir.filePath(QStringLiteral("notAPort")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        QString device;
        QString reason;
    } cases[] = {
        {f.dir.filePath(QStringLiteral("parport9")), QStringLiteral("No such file or directory")},
        {plain.fileName(), QStringLiteral("Inappropriate ioctl for device")},
    };
    f.program.profile().DataPort = 888;
    // Names key code 3, so that PressKey can find the key by this name.
    f.program.profile().KeyName[3] = QStringLiteral("SCAN");
    for (const auto &c : cases) {
        // Messages from the previous case are dropped, so the count below covers only this device.
        f.prompts.clear();
        f.setDevice(888, c.device);
        EXPECT_FALSE(keysOf(f.program).PressKey(QStringLiteral("SCAN")));
        EXPECT_FALSE(keysOf(f.program).PressKey(QStringLiteral("SCAN")));
        keysOf(f.program).ResetInterface();
        // Counted after ResetInterface, so the second press and the reset add no further message.
        ASSERT_EQ(f.prompts.messages().size(), 1) << c.device.toStdString();
        const QString message = f.prompts.messages().first();
        EXPECT_TRUE(message.contains(QStringLiteral("888"))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.device)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        // The key press stopped at once: no wait was made.
        EXPECT_EQ(f.log.time, 0);
    }
}

// Address 5 has no usual device and no LPT5 entry, so the message names both the address and the
// settings key to add.
TEST(ParallelDevice, AddressWithoutADevice)
{
    ParallelFixture f;
    f.program.profile().DataPort = 5;
    EXPECT_FALSE(keysOf(f.program).SendKeyCode(0));
    ASSERT_EQ(f.prompts.messages().size(), 1);
    EXPECT_TRUE(f.prompts.messages().first().contains(QStringLiteral("address 5 ")));
    EXPECT_TRUE(f.prompts.messages().first().contains(QStringLiteral("LPT5")));
}

TEST(ParallelDevice, DeviceWithoutPermission)
{
    // Root ignores file modes, so the open would succeed and the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ParallelFixture f;
    QFile locked(f.dir.filePath(QStringLiteral("parportLocked")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // An empty permission set leaves the file unreadable and unwritable for its owner.
    locked.setPermissions({});
    f.setDevice(632, locked.fileName());
    // Calls the port layer directly, without a key press, to show that the register write itself
    // fails and prompts once.
    EXPECT_FALSE(f.parallel.writeRegister(632, 0, 1));
    ASSERT_EQ(f.prompts.messages().size(), 1);
    EXPECT_TRUE(f.prompts.messages().first().contains(QStringLiteral("Permission denied")));
}
