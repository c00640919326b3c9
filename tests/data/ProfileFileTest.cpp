/*
 * Checks the profile data files delivered with the program by loading each through
 * DeliveredProfile's dataFile, read and parse, then asserting on the parsed fields. The layout
 * suite runs over all four delivered files, including the template, while the model suite runs
 * only over the three radio models, since the template's empty keys and sequences would fail it.
 * The remaining tests pin values for particular files. load reports a parse error as a non-fatal
 * failure and still returns the profile, so later checks run on whatever was parsed.
 */
#include "data/DeliveredProfile.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Names a sequence may hold that are not keys of the matrix, so the model test accepts them as
// steps without a matching key.
const QStringList placeholders = {QStringLiteral("Enter Frequency"), QStringLiteral("Enter Channel"),
                                  QStringLiteral("Pause100mS")};

// Resolves the name to a data file, reads it and parses it into p; a non-empty returned string is
// the parse error. EXPECT rather than ASSERT lets the caller go on with a partly filled profile.
DeliveredProfile load(const QString &name)
{
    DeliveredProfile p;
    const QString error =
        DeliveredProfile::parse(DeliveredProfile::read(DeliveredProfile::dataFile(name)), p);
    EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
    return p;
}

// Gives the suffix of each parameterised test name: everything before the first dot, so
// "PRO2032.dat" becomes "PRO2032". With no dot, find returns npos and substr keeps the whole name.
std::string baseName(const ::testing::TestParamInfo<const char *> &info)
{
    const std::string file = info.param;
    return file.substr(0, file.find('.'));
}

} // namespace

class DataProfileLayout : public ::testing::TestWithParam<const char *>
{
};

// The build turns LF into CR LF; the parse checks line ends, first line,
// section order, the 56 key lines, terminated sequences, number forms, the
// keypad captions and the 24 mode rows with nothing after them.
TEST_P(DataProfileLayout, FollowsTheProfileFileLayout)
{
    const DeliveredProfile p = load(QLatin1String(GetParam()));
    // The default stores are delivered files, named exactly: Linux names are case-sensitive.
    ASSERT_EQ(p.databases.size(), 4);
    // Entries 0 and 2 are store file names that must exist on disk; entries 1 and 3 are table
    // names.
    EXPECT_EQ(p.databases[0], QLatin1String("default.mdb"));
    EXPECT_EQ(p.databases[2], QLatin1String("default.map"));
    for (int i : {0, 2})
        EXPECT_TRUE(QFileInfo::exists(DeliveredProfile::dataFile(p.databases[i])))
            << p.databases[i].toStdString();
    EXPECT_EQ(p.databases[1], QLatin1String("DefaultTable"));
    EXPECT_EQ(p.databases[3], QLatin1String("DefaultTable"));
    // Each of the three sequences may hold at most 24 steps.
    for (const QStringList *steps : {&p.channelSequence, &p.scanSequence, &p.prioritySequence})
        EXPECT_LE(steps->size(), 24);
    // Each mode row holds the lower limit, the upper limit and the mode, which must be empty or
    // one of the three listed names.
    for (const QStringList &row : p.modeRows) {
        EXPECT_TRUE(
            QStringList({QString(), QStringLiteral("AM"), QStringLiteral("NFM"), QStringLiteral("WFM")})
                .contains(row[2]))
            << row[2].toStdString();
        // A row with both limits empty is unused and skipped; a row with only one empty limit
        // fails the number check below.
        if (row[0].isEmpty() && row[1].isEmpty())
            continue;
        bool lowerOk = false, upperOk = false;
        const double lower = row[0].toDouble(&lowerOk), upper = row[1].toDouble(&upperOk);
        // For example, limits "29" and "54" pass. Equal limits fail because the lower one must be
        // strictly below the upper one.
        EXPECT_TRUE(lowerOk && upperOk && lower < upper) << row.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_GE(p.panelRows, 1);
    EXPECT_LE(p.panelRows, 7);
    EXPECT_GE(p.panelColumns, 1);
    EXPECT_LE(p.panelColumns, 8);
}

INSTANTIATE_TEST_SUITE_P(DataDelivered, DataProfileLayout,
                         ::testing::Values("PRO2032.dat", "PRO64.dat", "AOR8000.dat", "template.dat"),
                         baseName);

class DataProfileModel : public ::testing::TestWithParam<const char *>
{
};

// Every name a sequence, a special key or a keypad button presses must be a key
// of the matrix: a missing one ends the program when it is pressed.
TEST_P(DataProfileModel, PressesOnlyKeysOfItsMatrix)
{
    const DeliveredProfile p = load(QLatin1String(GetParam()));
    QSet<QString> keys;
    for (const QString &key : p.keys) {
        if (key == QLatin1String("/"))
            continue;
        EXPECT_FALSE(key.contains(QLatin1Char(',')) || key.startsWith(QLatin1Char('"'))) << key.toStdString();
        EXPECT_FALSE(keys.contains(key)) << "duplicate key " << key.toStdString();
        keys.insert(key);
    }
    // Numbers are typed character by character.
    for (const char *digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "."})
        EXPECT_TRUE(keys.contains(QLatin1String(digit))) << "no key " << digit;

    for (const QStringList *steps : {&p.channelSequence, &p.scanSequence, &p.prioritySequence}) {
        EXPECT_FALSE(steps->isEmpty());
        for (const QString &step : *steps)
            EXPECT_TRUE(keys.contains(step) || placeholders.contains(step)) << "step " << step.toStdString();
    }
    // The channel sequence must enter both a channel and a frequency, which the step check above
    // only allows and does not require.
    EXPECT_TRUE(p.channelSequence.contains(QStringLiteral("Enter Channel")));
    EXPECT_TRUE(p.channelSequence.contains(QStringLiteral("Enter Frequency")));
    EXPECT_EQ(p.scanSequence.count(QStringLiteral("Enter Frequency")), 2) << "lower and upper limit";
    // All four special keys must be keys. Every one that differs from the priority key must also
    // appear in the channel sequence, so a mode key equal to the priority key escapes that second
    // check.
    for (const QString &special : {p.modeKey, p.priorityKey, p.lockoutKey, p.delayKey}) {
        EXPECT_TRUE(keys.contains(special)) << "special key " << special.toStdString();
        // The player presses these only when the record asks, so the sequence must hold them.
        if (special != p.priorityKey) {
            EXPECT_TRUE(p.channelSequence.contains(special)) << special.toStdString();
        }
    }
    // A caption of "/" is a blank button and needs no key.
    for (const QString &caption : p.captions)
        EXPECT_TRUE(caption == QLatin1String("/") || keys.contains(caption))
            << "button " << caption.toStdString();

    // Banks and channels are stored as text. The ASSERT stops the test before the modulo when a
    // value does not parse or banks is zero; for example, 200 channels over 10 banks leaves 0.
    bool banksOk = false, channelsOk = false;
    const int banks = p.banks.toInt(&banksOk), channels = p.channels.toInt(&channelsOk);
    ASSERT_TRUE(banksOk && channelsOk && banks > 0);
    EXPECT_EQ(channels % banks, 0) << "whole banks";
}

INSTANTIATE_TEST_SUITE_P(DataDelivered, DataProfileModel,
                         ::testing::Values("PRO2032.dat", "PRO64.dat", "AOR8000.dat"), baseName);

TEST(DataProfiles, ModelsHaveTheirMemoryAndPort)
{
    // All expected values are strings and are compared exactly, so the port keeps its surrounding
    // spaces as stored.
    struct Case
    {
        const char *file;
        const char *banks, *channels, *port;
    };
    // PRO64 takes serial commands; an AOR name makes channel numbers bank-prefixed,
    // which needs at most 100 channels a bank.
    const Case cases[] = {{"PRO2032.dat", "10", "200", " 888 "},
                          {"PRO64.dat", "10", "200", " 1 "},
                          {"AOR8000.dat", "10", "1000", " 888 "}};
    for (const Case &c : cases) {
        const DeliveredProfile p = load(QLatin1String(c.file));
        EXPECT_EQ(p.banks, QLatin1String(c.banks)) << c.file;
        EXPECT_EQ(p.channels, QLatin1String(c.channels)) << c.file;
        EXPECT_EQ(p.dataPort, QLatin1String(c.port)) << c.file;
    }
}

TEST(DataProfiles, Pro2032ModeRangesCover29To956MHz)
{
    const DeliveredProfile p = load(QStringLiteral("PRO2032.dat"));
    // The starting values lie outside any real range, so the first used row replaces both.
    double lowest = 1e9, highest = 0;
    for (const QStringList &row : p.modeRows) {
        if (row[0].isEmpty())
            continue;
        lowest = std::min(lowest, row[0].toDouble());
        highest = std::max(highest, row[1].toDouble());
    }
    // Exact comparison of doubles holds because whole numbers such as "29" parse exactly.
    EXPECT_EQ(lowest, 29.0);
    EXPECT_EQ(highest, 956.0);
}

TEST(DataProfiles, TemplateHasNoKeysAndEmptySequences)
{
    const DeliveredProfile p = load(QStringLiteral("template.dat"));
    // The template holds 56 unused key slots, each "/".
    EXPECT_EQ(p.keys, QStringList(56, QStringLiteral("/")));
    EXPECT_TRUE(p.channelSequence.isEmpty());
    EXPECT_TRUE(p.scanSequence.isEmpty());
    EXPECT_TRUE(p.prioritySequence.isEmpty());
    // A bank count of "0" is why the template is left out of the model suite, which requires more
    // than zero banks.
    EXPECT_EQ(p.banks, QLatin1String("0"));
    EXPECT_EQ(p.channels, QLatin1String("0"));
    EXPECT_TRUE(p.modeKey.isEmpty() && p.priorityKey.isEmpty() && p.lockoutKey.isEmpty() &&
                p.delayKey.isEmpty());
}
