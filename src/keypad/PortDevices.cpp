/*
 * Resolves the device file for a numbered serial port or for a parallel I/O base address. A
 * setting under key COMn or LPT<base> takes precedence over any default. For parallel ports, the
 * default comes first from the kernel's parport records under procRoot, then from a fixed table of
 * three bases.
 */
#include "keypad/PortDevices.h"

#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>

namespace {

QString portSetting(const SettingsStore &settings, const QString &key, const QString &defaultValue)
{
    // All port keys are read from the Ports section of the Dialoom settings, with defaultValue
    // passed through as the fallback.
    return settings.GetSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), key, defaultValue);
}

// The kernel numbers parports in the order it probes them, so only its own
// record tells which parportN sits at an address.
QString parportAt(std::uint16_t base, const QString &procRoot)
{
    const QDir root(procRoot);
    const QStringList ports = root.entryList({QStringLiteral("parport*")}, QDir::Dirs, QDir::Name);
    for (const QString &name : ports) {
        QFile file(root.filePath(name + QStringLiteral("/base-addr")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only the first number in base-addr is compared, after whitespace is collapsed. A record
        // that cannot be opened or does not start with a number is skipped.
        const QList<QByteArray> numbers = file.readAll().simplified().split(' ');
        bool ok = false;
        if (!numbers.isEmpty() && numbers.first().toUInt(&ok) == base && ok)
            return QStringLiteral("/dev/") + name;
    }
    return {};
}

} // namespace

QString serialDevicePath(const SettingsStore &settings, int port)
{
    // COM numbering starts at 1 and ttyS numbering at 0, so COM1 falls back to /dev/ttyS0.
    return portSetting(settings, QStringLiteral("COM%1").arg(port),
                       QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

QString parallelDevicePath(const SettingsStore &settings, std::uint16_t base, const QString &procRoot)
{
    QString fallback = parportAt(base, procRoot);
    if (fallback.isEmpty()) {
        switch (base) {
        case 888: fallback = QStringLiteral("/dev/parport0"); break;
        case 632: fallback = QStringLiteral("/dev/parport1"); break;
        case 956: fallback = QStringLiteral("/dev/parport2"); break;
        default: break;
        }
    }
    return portSetting(settings, QStringLiteral("LPT%1").arg(base), fallback);
}
