#include "programming/SetMode.h"
#include "keypad/KeypadDecoder.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

const QString notFound = QStringLiteral("This frequency could not be found in the default modes database.");

} // namespace

// The mode key cycles AM -> NFM -> WFM -> AM from the mode the scanner picks itself.
TEST(SetMode, PressCounts)
{
    const struct
    {
        QVariant frequency;
        int wanted;
        int presses;
        QStringList messages;
    } cases[] = {
        {QStringLiteral("120.0"), 0, 0, {}}, // d = 1 (AM)
        {QStringLiteral("120.0"), 1, 0, {}},
        {QStringLiteral("120.0"), 2, 1, {}},
        {QStringLiteral("120.0"), 3, 2, {}},
        {QStringLiteral("150.0"), 1, 2, {}}, // d = 2 (NFM)
        {QStringLiteral("150.0"), 2, 0, {}},
        {QStringLiteral("150.0"), 3, 1, {}},
        {QStringLiteral("98.1"), 1, 1, {}}, // d = 3 (WFM)
        {QStringLiteral("98.1"), 2, 2, {}},
        {QStringLiteral("98.1"), 3, 0, {}},
        {QStringLiteral("30.0"), 1, 1, {}}, // d = 0: the scanner has no own choice
        {QStringLiteral("30.0"), 3, 3, {}},
        {QStringLiteral("137"), 3, 2, {}}, // upper end of the AM row, lower end of the NFM row: AM
        {QStringLiteral("88"), 3, 0, {}},  // both ends belong to a row
        {QStringLiteral("174"), 1, 2, {}},
        {QStringLiteral(" 150 "), 3, 1, {}},
        {150.0, 3, 1, {}},
        {QStringLiteral("900.0"), 2, 0, {notFound}},
        {QStringLiteral("900.0"), 0, 0, {notFound}},
        {QStringLiteral("Skip"), 2, 0, {}},
        {QStringLiteral("Empty"), 2, 0, {}},
        {QVariant(), 2, 0, {}},
    };
    for (const auto &c : cases) {
        TestProgram t;
        t.program.profile().DataPort = 888;
        t.program.profile().DelayFactor = 7;
        t.program.profile().KeyName[28] = QStringLiteral("MODE");
        t.program.profile().ModeKey = QStringLiteral("MODE");
        t.program.profile().ModeRanges[0] = {QStringLiteral("108"), QStringLiteral("137"), 1};
        t.program.profile().ModeRanges[1] = {137.0, 174.0, 2};
        t.program.profile().ModeRanges[2] = {QVariant(), QVariant(), 2}; // unused row
        t.program.profile().ModeRanges[3] = {88.0, 108.0, 3};
        t.program.profile().ModeRanges[4] = {25.0, 54.0, 0};
        t.program.profile().ModeRanges[24] = {800.0, 1000.0, 2}; // row 24 is not looked at

        const QString label = c.frequency.toString() + QStringLiteral(" to %1").arg(c.wanted);
        EXPECT_TRUE(SetMode(keysOf(t.program), c.frequency, c.wanted)) << label.toStdString();
        EXPECT_EQ(pressedNames(t.log, 888, t.program.profile().KeyName),
                  QStringList(c.presses, QStringLiteral("MODE")))
            << label.toStdString();
        EXPECT_EQ(t.prompts.messages(), c.messages) << label.toStdString();
    }
}

// NFM to AM takes two presses; the port refuses the first once and would take
// the second, which is not tried.
TEST(SetMode, StopsAtThePressThatFails)
{
    TestProgram t;
    t.program.profile().DataPort = 888;
    t.program.profile().KeyName[28] = QStringLiteral("MODE");
    t.program.profile().ModeKey = QStringLiteral("MODE");
    t.program.profile().ModeRanges[0] = {137.0, 174.0, 2};
    t.parallel.failWriteNumber = 0;
    EXPECT_FALSE(SetMode(keysOf(t.program), QStringLiteral("150.0"), 1));
    EXPECT_TRUE(pressedNames(t.log, 888, t.program.profile().KeyName).isEmpty());
}
