#pragma once

#include <QString>
#include <cstdint>

class SettingsStore;

// Which device file stands for a port the profile names by number. Both are
// read from the "Ports" section of the "Dialoom" settings, so a USB adapter or
// a card at another address is one setting away.

// COMn: key "COMn", by default /dev/ttyS(n-1).
QString serialDevicePath(const SettingsStore &settings, int port);

// The parallel port at an I/O base address (888 for 378 hexadecimal): key
// "LPT" + the decimal address. Without the key, the parport the kernel found at
// that address (procRoot/parportN/base-addr), then /dev/parport0 for 888,
// /dev/parport1 for 632 and /dev/parport2 for 956. "" when nothing fits.
QString parallelDevicePath(const SettingsStore &settings, std::uint16_t base,
                           const QString &procRoot = QStringLiteral("/proc/sys/dev/parport"));
