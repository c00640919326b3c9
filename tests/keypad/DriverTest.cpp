#include "keypad/KeyMatrixDriver.h"
#include "keypad/KeypadDecoder.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// A parallel-port program whose keys 0-12 carry the digits, "." and two more.
struct DriverFixture : TestProgram
{
    DriverFixture()
    {
        program.profile().ActiveScanner = QStringLiteral("PRO2032");
        program.profile().DataPort = 888;
        program.profile().DelayFactor = 7;
        const QStringList names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "SCAN", "MAN"};
        for (int i = 0; i < names.size(); ++i)
            program.profile().KeyName[i] = names[i];
    }
    QStringList pressed() const { return pressedNames(log, 888, program.profile().KeyName); }
    int portEntries() const
    {
        int n = 0;
        for (const PortLog::Entry &e : log.entries)
            n += e.kind == PortLog::Kind::Parallel || e.kind == PortLog::Kind::Serial;
        return n;
    }
};

} // namespace

TEST(Driver, NamesAreMatchedExactlyAndTheLowerIndexWins)
{
    DriverFixture t;
    t.program.profile().KeyName[20] = QStringLiteral("SCAN");  // a second SCAN
    t.program.profile().KeyName[55] = QStringLiteral("Scan "); // only this exact text
    EXPECT_TRUE(keysOf(t.program).PressKey(QStringLiteral("SCAN")));
    EXPECT_TRUE(keysOf(t.program).PressKey(QStringLiteral("Scan ")));
    const DecodedTraffic traffic = decodeParallel(t.log, 888);
    ASSERT_EQ(traffic.presses.size(), 2u);
    EXPECT_EQ(traffic.presses[0].index, 11);
    EXPECT_EQ(traffic.presses[1].index, 55);
}

TEST(Driver, TypeKeysPressesEachCharacterInOrder)
{
    DriverFixture t;
    EXPECT_TRUE(keysOf(t.program).TypeKeys(QStringLiteral("162.55")));
    EXPECT_EQ(t.pressed(), QStringList({"1", "6", "2", ".", "5", "5"}));
    t.log.clear();
    EXPECT_TRUE(keysOf(t.program).TypeKeys(QString()));
    EXPECT_EQ(t.portEntries(), 0);
}

// The port refuses the "2" once and would take the keys after it: typing ends there.
TEST(Driver, TypeKeysStopsAtTheFirstKeyThatFails)
{
    DriverFixture t;
    t.parallel.failWriteNumber = 2 * 8;
    EXPECT_FALSE(keysOf(t.program).TypeKeys(QStringLiteral("162.55")));
    EXPECT_EQ(t.pressed(), QStringList({"1", "6"}));
}

TEST(Driver, UnknownKeyEndsTheProgramAndNothingIsSentAfterwards)
{
    DriverFixture t;
    int ends = 0;
    t.program.run().onEndRequested = [&] { ++ends; };
    EXPECT_FALSE(keysOf(t.program).PressKey(QStringLiteral("PGM")));
    ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
    const UserPrompts::Message m = t.prompts.messageBoxes().front();
    EXPECT_EQ(m.text, "There must be an error in PRO2032.dat for the key PGM. The program will abort.");
    EXPECT_EQ(m.buttons, UserPrompts::Buttons::Ok);
    EXPECT_EQ(ends, 1);

    // Callers unwind: every later key does nothing at all.
    EXPECT_FALSE(keysOf(t.program).PressKey(QStringLiteral("SCAN")));
    EXPECT_FALSE(keysOf(t.program).PressKey(QStringLiteral("PGM")));
    EXPECT_FALSE(keysOf(t.program).SendKeyCode(3));
    keysOf(t.program).TypeKeys(QStringLiteral("123"));
    keysOf(t.program).ResetInterface();
    EXPECT_EQ(t.portEntries(), 0);
    EXPECT_EQ(t.log.time, 0);
    EXPECT_EQ(t.prompts.messages().size(), 1);
    EXPECT_EQ(ends, 1);
}

TEST(Driver, PortNumbersChooseThePath)
{
    const struct
    {
        int dataPort;
        bool serial;
        std::uint16_t base;
    } cases[] = {{1, true, 0}, {4, true, 0}, {5, false, 5}, {632, false, 632}, {956, false, 956}};
    for (const auto &c : cases) {
        DriverFixture t;
        t.program.profile().DataPort = std::int16_t(c.dataPort);
        t.serial.open();
        t.log.clear();
        EXPECT_TRUE(keysOf(t.program).SendKeyCode(9)) << c.dataPort;
        if (c.serial) {
            EXPECT_EQ(serialBytes(t.log).size(), 7u) << c.dataPort;
        } else {
            const DecodedTraffic traffic = decodeParallel(t.log, c.base);
            EXPECT_TRUE(traffic.faults.isEmpty()) << c.dataPort;
            ASSERT_EQ(traffic.presses.size(), 1u) << c.dataPort;
            EXPECT_EQ(traffic.presses[0].index, 9);
        }
    }
}

TEST(Driver, PortsThatCannotTakeAKeyAreToldAndTheKeyFails)
{
    const struct
    {
        int dataPort;
        bool serialOpen;
        bool failWrites;
        QStringList messages; // for one key press; TypeKeys and ResetInterface show the same once
    } cases[] = {
        {3, false, false, {"The selected com port (COM)3 is not open."}},
        {1, true, true, {"COM1 write failed"}},
        {0,
         false,
         false,
         {"The output port 0 is not a port: use 1 to 4 for COM1 to COM4, or the I/O address of a parallel "
          "port (956, 888 or 632)."}},
        {-1,
         false,
         false,
         {"The output port -1 is not a port: use 1 to 4 for COM1 to COM4, or the I/O address of a parallel "
          "port (956, 888 or 632)."}},
        {888, false, true, {}}, // the parallel device tells the user itself
    };
    for (const auto &c : cases) {
        DriverFixture t;
        t.program.profile().DataPort = std::int16_t(c.dataPort);
        if (c.serialOpen)
            t.serial.open();
        t.serial.failOutput = c.failWrites;
        t.parallel.failWrites = c.failWrites;
        t.log.clear();
        EXPECT_FALSE(keysOf(t.program).PressKey(QStringLiteral("SCAN"))) << c.dataPort;
        EXPECT_EQ(t.prompts.messages(), c.messages) << c.dataPort;
        t.prompts.clear();
        EXPECT_FALSE(keysOf(t.program).TypeKeys(QStringLiteral("123"))) << c.dataPort;
        EXPECT_EQ(t.prompts.messages(), c.messages) << c.dataPort;
        t.prompts.clear();
        keysOf(t.program).ResetInterface();
        EXPECT_EQ(t.prompts.messages(), c.messages) << c.dataPort;
        EXPECT_EQ(t.portEntries(), 0) << c.dataPort;
        EXPECT_EQ(t.log.time, 0) << c.dataPort;
        EXPECT_FALSE(t.program.run().endRequested());
    }
}

TEST(Driver, ResetInterfacePressesEveryCrossingOnce)
{
    DriverFixture t;
    keysOf(t.program).ResetInterface();
    const DecodedTraffic traffic = decodeParallel(t.log, 888);
    EXPECT_TRUE(traffic.faults.isEmpty());
    ASSERT_EQ(traffic.presses.size(), 56u);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(traffic.presses[i].index, i);
}

TEST(Driver, DelayLoopMakesItsDivisions)
{
    const struct
    {
        int count;
        int delayFactor;
        std::int64_t divisions;
    } cases[] = {{3, 5, 16}, {0, 100, 1}, {5, 0, 1}, {-1, 5, 0}, {1000, 250, 250001}};
    for (const auto &c : cases) {
        DriverFixture t;
        t.program.profile().DelayFactor = c.delayFactor;
        EXPECT_EQ(keysOf(t.program).DelayLoop(c.count), c.divisions) << c.count << " x " << c.delayFactor;
        EXPECT_EQ(t.log.entries.size(), 0u); // a busy wait, not a sleep
    }
}

// Each wait runs from the previous deadline, so work after a write (events,
// here 0.4 ms after every byte) never adds up; work before a key's first
// byte moves the schedule on, so no hold or gap comes out short, unless the
// clock lets the rest after a key take it in. A write the driver was held up
// in starts the next wait from its end. Every gap between two bytes is the
// wait asked after the first, plus what the case says.
TEST(Driver, WaitsKeepTheirScheduleWhateverWorkComesBetween)
{
    const struct
    {
        double afterEachByte, beforeEachKey, writeTakes;
        bool restsLater;
        double overInKey, overAtKey; // expected on top of the wait
    } cases[] = {
        {0, 0, 0, false, 0, 0},
        {0.4, 0, 0, false, 0, 0},
        {0, 3, 0, false, 0, 3},
        {0.4, 3, 0, false, 0, 3},
        {1.9, 0, 0, false, 0, 0},
        {0.4, 3, 0, true, 0, 0}, // the rest (7 ms) takes in the work
        {0, 9, 0, true, 0, 2},   // work longer than the rest
        {0, 0, 0.05, false, 0, 0},
        {0, 0, 0.4, false, 0.4, 0.4},
    };
    const std::int64_t waits[] = {2, 2, 2, 7, 2, 2, 7}; // DelayFactor 7
    constexpr int keys = 4;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.afterEachByte << " ms after each byte, " << c.beforeEachKey
                                        << " ms before each key, writes of " << c.writeTakes << " ms"
                                        << (c.restsLater ? ", rests later" : ""));
        DriverFixture t;
        t.program.profile().DataPort = 1;
        t.serial.open();
        t.serial.outputTakes = c.writeTakes;
        t.clock.waitsLater = c.restsLater;
        t.log.clear();
        t.prompts.onEvents = [&] { t.log.time += c.afterEachByte; };
        const KeyMatrixDriver driver = keysOf(t.program);
        for (int k = 0; k < keys; ++k) {
            t.log.time += c.beforeEachKey;
            ASSERT_TRUE(driver.PressKey("5"));
        }
        t.clock.settle(); // the rest after the last key
        std::vector<double> written;
        std::vector<std::int64_t> slept;
        for (const PortLog::Entry &e : t.log.entries) {
            if (e.kind == PortLog::Kind::Serial)
                written.push_back(e.time);
            else if (e.kind == PortLog::Kind::Sleep)
                slept.push_back(e.ms);
        }
        ASSERT_EQ(written.size(), size_t(keys * 7));
        ASSERT_EQ(slept.size(), written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(slept[i], waits[i % 7]) << "wait " << i;
            if (i > 0) {
                const double over = i % 7 == 0 ? c.overAtKey : c.overInKey;
                EXPECT_NEAR(written[i] - written[i - 1], double(waits[(i - 1) % 7]) + over, 1e-9)
                    << "gap " << i;
            }
        }
    }
}
