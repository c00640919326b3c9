#include "keypad/KeyMatrixDriver.h"

#include "app/Program.h"
#include "base/Clock.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "keypad/ParallelPort.h"
#include "keypad/SerialPort.h"
#include "store/CommandLock.h"

namespace {

constexpr int keyCount = 56;

bool sendParallel(Program &program, std::uint16_t base, int index)
{
    ParallelPort &port = program.parallel();
    Clock &clock = program.clock();
    const std::int64_t rest = program.profile().DelayFactor;
    const auto code = std::uint8_t(index);

    struct Step
    {
        std::uint8_t offset;
        std::uint8_t value;
        std::int64_t wait; // -1: none
    };
    // Down byte with the flag in D7, one strobe pulse; then the up byte, one more pulse.
    const Step steps[] = {
        {3, 130, -1}, {2, 0, -1},   {0, std::uint8_t(code + 128), 50},
        {2, 1, 50},   {2, 0, rest}, {0, code, 50},
        {2, 1, 50},   {2, 0, rest},
    };
    for (const Step &step : steps) {
        if (!port.writeRegister(base, step.offset, step.value))
            return false;
        if (step.wait >= 0)
            clock.sleep(step.wait);
    }
    return true;
}

bool sendSerial(Program &program, int index)
{
    SerialPort &port = program.serial();
    if (!port.isOpen()) {
        program.prompts().show(QStringLiteral("The selected com port (COM)") +
                               QString::number(program.profile().DataPort) + QStringLiteral(" is not open."));
        return false;
    }
    // The interface's receiver reverses the bit order, so the index goes out
    // reversed into bits 7-2; bit 1 is the key-down flag, bit 0 the strobe.
    int c = 0;
    for (int bit = 0; bit < 6; ++bit)
        if (index & (1 << bit))
            c |= 0x80 >> bit;
    const std::int64_t rest = program.profile().DelayFactor;
    const std::pair<int, std::int64_t> bytes[] = {
        {1, 2}, {c + 3, 2}, {c + 2, 2}, {c + 3, rest}, {c + 1, 2}, {c, 2}, {c + 1, rest},
    };
    for (const auto &[value, wait] : bytes) {
        try {
            port.output(QByteArray(1, char(value)));
        } catch (const RunError &e) {
            program.prompts().show(e.description());
            return false;
        }
        program.prompts().processEvents();
        program.clock().sleep(wait);
    }
    return true;
}

} // namespace

bool PressKey(Program &program, const QString &name)
{
    if (program.run().endRequested())
        return false;
    for (int i = 0; i < keyCount; ++i)
        if (program.profile().KeyName[i] == name)
            return SendKeyCode(program, i);
    program.prompts().show(QStringLiteral("There must be an error in ") + program.profile().ActiveScanner +
                           QStringLiteral(".dat for the key ") + name +
                           QStringLiteral(". The program will abort."));
    program.run().requestEnd();
    return false;
}

bool SendKeyCode(Program &program, int index)
{
    if (program.run().endRequested())
        return false;
    const int port = program.profile().DataPort;
    if (port > 4)
        return sendParallel(program, std::uint16_t(port), index);
    if (port >= 1)
        return sendSerial(program, index);
    program.prompts().show(
        QStringLiteral(
            "The output port %1 is not a port: use 1 to 4 for COM1 to COM4, or the I/O address of a parallel port (956, 888 or 632).")
            .arg(port));
    return false;
}

bool TypeKeys(Program &program, const QString &text)
{
    for (const QChar c : text)
        if (!PressKey(program, QString(c)))
            return false;
    return true;
}

std::int64_t DelayLoop(Program &program, int count)
{
    const std::int64_t divisions = std::int64_t(count) * program.profile().DelayFactor + 1;
    // Volatile operands and result: every division is really carried out.
    volatile double numerator = 1.0;
    volatile double denominator = 3.0;
    volatile double sink = 0;
    std::int64_t done = 0;
    for (; done < divisions; ++done)
        sink = numerator / denominator;
    (void)sink;
    return done;
}

void ResetInterface(Program &program)
{
    // About 12 s of keys, with events running after every serial byte.
    const CommandLock lock(program.window, program.prompts());
    for (int index = 0; index < keyCount; ++index)
        if (!SendKeyCode(program, index))
            return;
}
