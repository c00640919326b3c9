/*
 * Opens a pseudo-terminal and makes its master side non-blocking. It then writes the slave's name
 * as COM1 into a settings file in the rig's temporary directory, and builds the serial port, the
 * witness and the program on that setting. Teardown drops the program before the serial port, and
 * then closes both descriptors.
 */
#include "PtyBench.h"

#include "BenchApplication.h"

#include "base/SettingsStore.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

PtyBench::PtyBench(BenchPrompts::Questions questions) : prompts(questions)
{
    ensureApplication(); // as in the programs, the clock keeps a run of keys at its priority
    char name[256] = {};
    ::openpty(&master, &slave, name, nullptr, nullptr);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The config file lives in the temporary directory, so each rig starts from its own settings,
    // and the program reads the same file.
    const QString config = dir.filePath(QStringLiteral("config"));
    SettingsStore settings(config);
    settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                         QString::fromLocal8Bit(name));
    serial = std::make_unique<DeviceSerialPort>(settings);
    witness = std::make_unique<LineWitness>(*serial);
    clock.witness = witness.get();
    program = std::make_unique<Program>(prompts, *witness, parallel, clock, config);
}

PtyBench::~PtyBench()
{
    program.reset();
    serial.reset();
    ::close(slave);
    ::close(master);
}
