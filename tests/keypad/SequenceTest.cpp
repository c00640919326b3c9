/*
 * Checks how a channel's number is typed and where a channel record comes from. Channel numbers
 * depend on the active scanner: plain numbering counts from 1, while bank-prefixed numbering puts
 * the bank tab before the place within that bank. Channel records are read from the current row of
 * a copy of the default channel map, and a search range then types the number of that current row.
 */
#include "db/RecordSet.h"
#include "keypad/KeypadDecoder.h"
#include "programming/ChannelRecord.h"
#include "programming/SearchRange.h"
#include "programming/SequencePlayer.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

// For the bank-prefixed cases, the place is the position minus the bank's first channel. With 200
// channels in 10 banks, tab 1 at position 30 gives 30 - 20 = 10, which is "110". With 2000
// channels, tab 3 at position 750 gives 750 - 600 = 150, which is "3150".
TEST(Sequence, ChannelNumbers)
{
    const struct
    {
        bool bankPrefixed;
        int channels;
        int banks;
        int tab;
        int position;
        const char *text;
    } cases[] = {
        {false, 200, 10, 2, 44, "45"}, // fifth channel of the third bank
        {false, 200, 10, 0, 0, "1"},
        {false, 1000, 10, 9, 999, "1000"},
        {true, 200, 10, 2, 44, "204"}, // fifth channel of bank index 2
        {true, 200, 10, 0, 0, "000"},
        {true, 200, 10, 0, 9, "009"},
        {true, 200, 10, 1, 30, "110"},
        {true, 2000, 10, 3, 750, "3150"}, // a place of 100 or more in full
        {true, 1000, 10, 9, 999, "999"},
        {true, 50, 3, 1, 17, "100"}, // 16.67 channels a bank: bank 1 starts at 17
    };
    for (const auto &c : cases) {
        TestProgram t;
        t.program.profile().ActiveScanner = c.bankPrefixed ? "AOR8000" : "PRO2032";
        t.program.profile().NumberOfChannels = std::int16_t(c.channels);
        t.program.profile().NumberOfBanks = std::int16_t(c.banks);
        t.program.window.selectedBankTab = c.tab;
        EXPECT_EQ(channelNumberText(t.program.profile(), t.program.window.selectedBankTab, c.position),
                  c.text)
            << c.position << " on tab " << c.tab;
    }
}

TEST(Sequence, RecordsComeFromTheChannelMapsCurrentRow)
{
    TestProgram t;
    const QString map = t.path(QStringLiteral("test.map"));
    // Works on a copy, so the shared test data is never changed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"), map));
    // Made owner-writable so that Edit and Update can store the row.
    QFile(map).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DataSource &source = t.program.stores().channelMapSource;
    source.setDatabaseName(map);
    source.setRecordSource(QStringLiteral("DefaultTable"));
    source.Refresh();
    RecordSet &records = source.Recordset();
    records.setAbsolutePosition(44);
    records.Edit();
    records.setField(QStringLiteral("Frequency"), QStringLiteral("162.55"));
    records.setField(QStringLiteral("Lockout"), false);
    records.setField(QStringLiteral("Delay"), true);
    records.setField(QStringLiteral("Priority"), true);
    records.setField(QStringLiteral("Mode"), 3);
    records.Update();

    const ChannelRecord record = currentChannelRecord(t.program.stores());
    EXPECT_EQ(record.frequency.toString(), "162.55");
    EXPECT_FALSE(record.lockout);
    EXPECT_TRUE(record.delay);
    EXPECT_TRUE(record.priority);
    EXPECT_EQ(record.mode, 3);
    EXPECT_EQ(record.position, 44);

    // Row 3 is left untouched and reads back with no frequency and with lockout set.
    records.setAbsolutePosition(3);
    const ChannelRecord blank = currentChannelRecord(t.program.stores());
    EXPECT_TRUE(blank.hasNoFrequency());
    EXPECT_TRUE(blank.lockout);
    EXPECT_EQ(blank.position, 3);

    // The search range types the number of the map's current channel.
    t.program.profile().DataPort = 888;
    t.program.profile().DelayFactor = 7;
    // The list index is the key code: digits at codes 0 to 9, "." at 10 and LIMIT at 11.
    const QStringList names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "LIMIT"};
    for (int i = 0; i < names.size(); ++i)
        t.program.profile().KeyName[i] = names[i];
    t.program.profile().ScanSequence = {QStringLiteral("LIMIT"), QStringLiteral("Enter Channel"),
                                        QStringLiteral(";")};
    // The map's current row is still 3, so "Enter Channel" types channel "4".
    playerOf(t.program).playSearchRange({QStringLiteral("Air"), 118.0, 137.0});
    EXPECT_EQ(pressedNames(t.log, 888, t.program.profile().KeyName), QStringList({"LIMIT", "4"}));
}
