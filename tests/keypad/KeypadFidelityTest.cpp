/*
 * Checks that the key matrix driver sends each of the 56 key codes with the expected bytes and
 * timing, first on a recorded parallel port and then on a real pseudo-terminal. In the timing
 * tests, every press goes through SendKeyCode, and the port log is decoded into presses whose
 * hold, setup, strobe width and start time are compared with values derived from the delay factor.
 * In the worked-value tests, one key at a time is sent and the raw writes or bytes are compared
 * exactly.
 */
#include "keypad/KeyMatrixDriver.h"
#include "keypad/KeypadDecoder.h"
#include "keypad/PtyProgram.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Used as the profile's DelayFactor, so every expected time below scales with it: a parallel key
// takes 200 + 2 * 7 = 214 virtual milliseconds and a serial key 10 + 2 * 7 = 24.
constexpr int delayFactor = 7;

// Each int becomes one char, so values from 128 to 255 are stored as the same bit pattern in a
// signed char.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Keeps only parallel writes to the one address, in logged order, so serial bytes and sleeps in
// the same log never show up in the result.
std::vector<int> dataWrites(const PortLog &log, std::uint16_t address)
{
    std::vector<int> out;
    for (const PortLog::Entry &e : log.entries)
        if (e.kind == PortLog::Kind::Parallel && e.address == address)
            out.push_back(e.value);
    return out;
}

} // namespace

TEST(KeypadParallel, EveryCrossingIsTakenDownAndUpWithTheStatedTiming)
{
    TestProgram t;
    t.program.profile().DataPort = 888;
    t.program.profile().DelayFactor = delayFactor;
    for (int index = 0; index < 56; ++index)
        EXPECT_TRUE(keysOf(t.program).SendKeyCode(index));

    const DecodedTraffic traffic = decodeParallel(t.log, 888);
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
    EXPECT_EQ(traffic.modeWrites, 56);
    ASSERT_EQ(traffic.presses.size(), 56u);
    // With delayFactor 7 each key takes 214 ms, so key 3 should go down at 3 * 214 + 50 = 692.
    const double keyTime = 200 + 2 * delayFactor;
    for (int index = 0; index < 56; ++index) {
        const DecodedPress &p = traffic.presses[index];
        EXPECT_EQ(p.index, index);
        EXPECT_EQ(p.hold(), 100 + delayFactor) << index;
        EXPECT_EQ(p.setup, 50) << index;
        EXPECT_EQ(p.strobeWidth, 50) << index;
        EXPECT_EQ(p.down, index * keyTime + 50) << index;
    }
    // Virtual time only moves on waits, so the log's clock must end at exactly 56 keys of 214 ms,
    // which is 11984.
    EXPECT_EQ(t.log.time, 56 * keyTime);
}

TEST(KeypadParallel, WorkedValues)
{
    const struct
    {
        int index;
        std::vector<int> data;
    } cases[] = {{9, {137, 9}}, {55, {183, 55}}, {0, {128, 0}}};
    for (const auto &c : cases) {
        TestProgram t;
        t.program.profile().DataPort = 888;
        EXPECT_TRUE(keysOf(t.program).SendKeyCode(c.index));
        EXPECT_EQ(dataWrites(t.log, 888), c.data) << c.index;
        EXPECT_EQ(dataWrites(t.log, 890), (std::vector<int>{0, 1, 0, 1, 0})) << c.index;
        EXPECT_EQ(dataWrites(t.log, 891), (std::vector<int>{130})) << c.index;
    }
}

TEST(KeypadSerial, EveryCrossingReachesThePseudoTerminalWithTheStatedTiming)
{
    PtyProgram t;
    ASSERT_TRUE(t.pty.isValid());
    t.program.profile().DelayFactor = delayFactor;
    t.serial.open();
    for (int index = 0; index < 56; ++index)
        EXPECT_TRUE(keysOf(t.program).SendKeyCode(index));
    // Picks up the bytes the port still held after the last wait, waiting up to 50 ms for the
    // first one.
    t.clock.collect(50);

    const std::vector<TimedByte> bytes = serialBytes(t.log);
    // Each key is seven bytes on the line, so 56 keys make 392 bytes.
    ASSERT_EQ(bytes.size(), 56u * 7);
    const DecodedTraffic traffic = decodeSerial(bytes);
    EXPECT_TRUE(traffic.faults.isEmpty()) << traffic.faults.join(u'\n').toStdString();
    ASSERT_EQ(traffic.presses.size(), 56u);
    // Key 2 should go down at 2 * (10 + 14) + 4 = 52 virtual milliseconds.
    const double keyTime = 10 + 2 * delayFactor;
    for (int index = 0; index < 56; ++index) {
        const DecodedPress &p = traffic.presses[index];
        EXPECT_EQ(p.index, index);
        EXPECT_EQ(p.hold(), delayFactor + 4) << index;
        EXPECT_EQ(p.strobeWidth, 2) << index;
        EXPECT_EQ(p.down, index * keyTime + 4) << index;
    }
    EXPECT_EQ(t.log.time, 56 * keyTime);
    // Pending events run once after every byte.
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Events), 56 * 7);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(KeypadSerial, WorkedValuesOnThePseudoTerminal)
{
    const struct
    {
        int index;
        QByteArray bytes;
    } cases[] = {
        {9, bytesOf({1, 147, 146, 147, 145, 144, 145})},  {0, bytesOf({1, 3, 2, 3, 1, 0, 1})},
        {55, bytesOf({1, 239, 238, 239, 237, 236, 237})}, // c = 236
        {16, bytesOf({1, 11, 10, 11, 9, 8, 9})},          // 10 and 13 must not become line ends
        {48, bytesOf({1, 15, 14, 15, 13, 12, 13})},
    };
    for (const auto &c : cases) {
        PtyProgram t;
        ASSERT_TRUE(t.pty.isValid());
        t.serial.open();
        EXPECT_TRUE(keysOf(t.program).SendKeyCode(c.index));
        t.clock.collect(50);
        QByteArray seen;
        for (const TimedByte &b : serialBytes(t.log))
            seen.append(char(b.value));
        // Compared as spaced hex so that a mismatch shows byte by byte. Each case is 1 followed by
        // c+3, c+2, c+3, c+1, c, c+1 for one base value c, for example c = 144 for key 9.
        EXPECT_EQ(seen.toHex(' '), c.bytes.toHex(' ')) << c.index;
    }
}
