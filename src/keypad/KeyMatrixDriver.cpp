/*
 * Presses keypad crossings by writing bit patterns to a parallel or serial port, paced by waits
 * that the DeadlineChain measures from each write. PressKey and TypeKeys turn names into indices
 * through the profile's KeyName table, and SendKeyCode picks the kind of port from DataPort. Each
 * write is timed by clock readings before and after it, and the chain uses them to place the next
 * wait; only a key's final wait may be put off by the clock until the next write.
 */
#include "keypad/KeyMatrixDriver.h"

#include "base/Clock.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "keypad/Devices.h"
#include "keypad/ParallelPort.h"
#include "keypad/SerialPort.h"
#include "profile/ScannerProfile.h"

#include <iterator>

namespace {
constexpr int keyCount = 56;
}

bool KeyMatrixDriver::sendParallel(std::uint16_t base, int index) const
{
    ParallelPort &port = m_devices.parallel();
    Clock &clock = m_devices.clock();
    // DelayFactor is the rest, in milliseconds, after each strobe pulse.
    const std::int64_t rest = m_profile.DelayFactor;
    // Indices 0 to 55 fit in the low 7 bits, leaving D7 free for the down flag: index 10 sends 138
    // and then 10.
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
    clock.settle();
    for (const Step &step : steps) {
        const double begun = clock.now();
        // Steps with wait -1 are followed by no wait; DeviceParallelPort leaves out the offset 3
        // write under ppdev and reports success.
        const bool out = port.writeRegister(base, step.offset, step.value);
        const double ended = clock.now();
        clock.relax();
        if (!out)
            return false;
        // The rest after a key runs while the next one is looked up.
        if (step.wait >= 0)
            m_chain.waitAfter(clock, begun, ended, double(step.wait), &step == &steps[std::size(steps) - 1]);
    }
    return true;
}

bool KeyMatrixDriver::sendSerial(int index) const
{
    SerialPort &port = m_devices.serial();
    UserPrompts &prompts = m_devices.prompts();
    // Checked before any byte, so a closed port costs one message and no exception.
    if (!port.isOpen()) {
        prompts.show(QStringLiteral("The selected com port (COM)") + QString::number(m_profile.DataPort) +
                     QStringLiteral(" is not open."));
        return false;
    }
    // The interface's receiver reverses the bit order, so the index goes out
    // reversed into bits 7-2; bit 1 is the key-down flag, bit 0 the strobe.
    int c = 0;
    // Example: index 5 (bits 0 and 2) gives c = 0x80 | 0x20 = 160, so the bytes are 1, 163, 162,
    // 163, 161, 160, 161.
    for (int bit = 0; bit < 6; ++bit)
        if (index & (1 << bit))
            c |= 0x80 >> bit;
    const std::int64_t rest = m_profile.DelayFactor;
    // Each pair is a byte and the wait after it in milliseconds: the strobe goes high, low and
    // high with the down flag set, then the same with the flag clear.
    const std::pair<int, std::int64_t> bytes[] = {
        {1, 2}, {c + 3, 2}, {c + 2, 2}, {c + 3, rest}, {c + 1, 2}, {c, 2}, {c + 1, rest},
    };
    Clock &clock = m_devices.clock();
    clock.settle();
    for (std::size_t i = 0; i < std::size(bytes); ++i) {
        const auto &[value, wait] = bytes[i];
        const double begun = clock.now();
        try {
            port.output(QByteArray(1, char(value)));
        } catch (const RunError &e) {
            clock.relax();
            prompts.show(e.description());
            return false;
        }
        const double ended = clock.now();
        clock.relax();
        prompts.processEvents();
        // Only the last byte's wait may be put off by the clock.
        m_chain.waitAfter(clock, begun, ended, double(wait), i + 1 == std::size(bytes));
    }
    return true;
}

bool KeyMatrixDriver::PressKey(const QString &name) const
{
    if (m_run.endRequested())
        return false;
    // Linear search; when two entries carry the same name, the first one wins.
    for (int i = 0; i < keyCount; ++i)
        if (m_profile.KeyName[i] == name)
            return SendKeyCode(i);
    m_devices.prompts().show(QStringLiteral("There must be an error in ") + m_profile.ActiveScanner +
                             QStringLiteral(".dat for the key ") + name +
                             QStringLiteral(". The program will abort."));
    m_run.requestEnd();
    return false;
}

bool KeyMatrixDriver::SendKeyCode(int index) const
{
    if (m_run.endRequested())
        return false;
    // Told before the port is checked, so a dry run lists the key even when no port can take it.
    if (m_devices.keyPressed)
        m_devices.keyPressed(index);
    const int port = m_profile.DataPort;
    // Example: 888 goes to the parallel port at that address, 2 to COM2, and 0 or less is refused
    // below.
    if (port > 4)
        return sendParallel(std::uint16_t(port), index);
    if (port >= 1)
        return sendSerial(index);
    m_devices.prompts().show(
        QStringLiteral(
            "The output port %1 is not a port: use 1 to 4 for COM1 to COM4, or the I/O address of a parallel port (956, 888 or 632).")
            .arg(port));
    return false;
}

bool KeyMatrixDriver::TypeKeys(const QString &text) const
{
    for (const QChar c : text)
        if (!PressKey(QString(c)))
            return false;
    return true;
}

std::int64_t KeyMatrixDriver::DelayLoop(int count) const
{
    // Example: count 3 with DelayFactor 10 makes 31 divisions; the + 1 gives one division even for
    // count 0.
    const std::int64_t divisions = std::int64_t(count) * m_profile.DelayFactor + 1;
    // Volatile operands and result: every division is really carried out.
    volatile double numerator = 1.0;
    volatile double denominator = 3.0;
    volatile double sink = 0;
    std::int64_t done = 0;
    for (; done < divisions; ++done)
        sink = numerator / denominator;
    (void)sink;
    // Equal to divisions, or 0 when that is zero or negative.
    return done;
}

// Indices go from 0 to 55 in order; a refused key or a requested end stops the run.
void KeyMatrixDriver::ResetInterface() const
{
    // About 12 s of keys.
    for (int index = 0; index < keyCount; ++index)
        if (!SendKeyCode(index))
            return;
}
