/*
 * Decodes recorded port traffic into key presses and faults for the keypad tests. The Latcher
 * pairs each key-down latch with the matching key-up and notes the strobe width; decodeParallel
 * feeds it from data and control writes, decodeSerial from bit-reversed serial bytes, and
 * pressedNames turns the parallel presses into key names with pauses placed between them.
 */
#include "keypad/KeypadDecoder.h"

namespace {

// Mirrors the bit order, bit 0 to bit 7 and so on: 0x01 becomes 0x80 and 0x06 becomes 0x60.
std::uint8_t reversed(std::uint8_t b)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            r |= std::uint8_t(0x80 >> i);
    return r;
}

// Pairs the latched (index, down) values into presses.
struct Latcher
{
    DecodedTraffic out;
    bool pending = false;
    DecodedPress current;

    void latch(int index, bool down, double time, double setup)
    {
        if (down) {
            // A down while another is pending is a fault, but the new press still replaces the old
            // one.
            if (pending)
                out.faults << QStringLiteral("key %1 taken down twice").arg(current.index);
            current = DecodedPress{index, time, 0, setup, 0};
            pending = true;
        } else if (!pending || current.index != index) {
            out.faults << QStringLiteral("key %1 released without a press").arg(index);
        } else {
            current.up = time;
            out.presses.push_back(current);
            pending = false;
        }
    }
    void strobeReleased(double time)
    {
        // Set only while still zero, so only the first strobe release after the down byte counts.
        if (pending && current.strobeWidth == 0)
            current.strobeWidth = time - current.down;
    }
    DecodedTraffic finish()
    {
        // A press still pending at the end is reported as a fault and not added to the presses.
        if (pending)
            out.faults << QStringLiteral("key %1 left down").arg(current.index);
        return out;
    }
};

} // namespace

DecodedTraffic decodeParallel(const PortLog &log, std::uint16_t base)
{
    Latcher latcher;
    // -1 until the first data write, so a strobe before any data is reported.
    int data = -1;
    double dataTime = 0;
    bool strobe = false;
    for (const PortLog::Entry &e : log.entries) {
        if (e.kind != PortLog::Kind::Parallel)
            continue;
        if (e.address == base) {
            data = e.value;
            dataTime = e.time;
        } else if (e.address == base + 2) {
            const bool active = e.value & 1; // control bit 0 drives the strobe pin low
            // Only an inactive-to-active edge latches; repeating the same level does nothing.
            // Setup is the time since the last data write.
            if (active && !strobe) {
                if (data < 0)
                    latcher.out.faults << QStringLiteral("strobe before any data");
                else if (data & 0x40)
                    latcher.out.faults << QStringLiteral("D6 set");
                else
                    latcher.latch(data & 0x3F, data & 0x80, e.time, e.time - dataTime);
            } else if (!active && strobe) {
                latcher.strobeReleased(e.time);
            }
            strobe = active;
        } else if (e.address == base + 3 && e.value == 130) {
            ++latcher.out.modeWrites;
        } else {
            latcher.out.faults << QStringLiteral("write to %1").arg(e.address);
        }
    }
    return latcher.finish();
}

DecodedTraffic decodeSerial(const std::vector<TimedByte> &bytes)
{
    Latcher latcher;
    bool strobeHigh = true; // the line idles with the strobe inactive
    for (const TimedByte &b : bytes) {
        const std::uint8_t lines = reversed(b.value); // what the receiver presents on D0-D7
        const bool high = lines & 0x80;
        // A high-to-low edge on D7 latches, with D6 as the down flag; setup is 0, as serial has no
        // separate data write.
        if (strobeHigh && !high)
            latcher.latch(lines & 0x3F, lines & 0x40, b.time, 0);
        else if (!strobeHigh && high)
            latcher.strobeReleased(b.time);
        strobeHigh = high;
    }
    return latcher.finish();
}

std::vector<TimedByte> serialBytes(const PortLog &log)
{
    std::vector<TimedByte> out;
    for (const PortLog::Entry &e : log.entries)
        if (e.kind == PortLog::Kind::Serial)
            for (char c : e.bytes)
                out.push_back({std::uint8_t(c), e.time});
    return out;
}

QStringList pressedNames(const PortLog &log, std::uint16_t base, const std::array<QString, 65> &keyNames)
{
    // Decode the key presses, then put each 100 ms wait that lies outside
    // them at its place in time.
    const DecodedTraffic traffic = decodeParallel(log, base);
    QStringList names;
    std::size_t next = 0;
    double keyEnd = -1e18; // up latch of the last key decoded
    for (const PortLog::Entry &e : log.entries) {
        // A parallel entry matches the next press when it is the strobe-active control write at
        // that press's down time.
        if (e.kind == PortLog::Kind::Parallel && next < traffic.presses.size() &&
            e.time == traffic.presses[next].down && e.address == base + 2 && (e.value & 1)) {
            names << keyNames[traffic.presses[next].index];
            keyEnd = traffic.presses[next].up;
            ++next;
        } else if (e.kind == PortLog::Kind::Sleep && e.ms == 100 && e.time > keyEnd + 50) {
            names << QStringLiteral("<pause>");
        }
    }
    // Faults follow the names, each wrapped as "<fault: ...>".
    for (const QString &fault : traffic.faults)
        names << QStringLiteral("<fault: %1>").arg(fault);
    return names;
}
