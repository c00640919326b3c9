/*
 * Tests DatabaseMaintenance's duplicate and leading-zero passes over a station store built from a
 * list of frequency strings. The Maintenance fixture creates the file with callsigns C1, C2 and so
 * on in list order. It then shows DefaultTable through the frequency data source and stores that
 * name as FreqRecordSource. Each test scripts its prompt answers first, runs one pass, reads the
 * file back in rowid order and checks that the whole table is shown again with commands unlocked.
 * Esc is simulated by setting the run's EscPressed flag after a given number of event pumps.
 */
#include "store/DatabaseMaintenance.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "store/StationStore.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// Expected text of the Yes/No/Cancel box shown for each frequency that is not a number.
const QString nonNumeric = "There is a non-numeric frequency in this database. Press Yes to remove it, No to "
                           "Skip it, Cancel to abort this operation.";
// Expected text when stripping zeroes meets a frequency it cannot handle; answering Yes leads to
// one explanation call.
const QString zeroesError = "An error occurred while trying to remove leading zeroes. There might be an "
                            "invalid frequency entry in one "
                            "or more records in this database. Do you want to know more about this error?";

struct Maintenance : TestProgram
{
    QString stations = path(QStringLiteral("stations.mdb"));
    // Built from the TestProgram base, which is constructed before any member, so program is ready
    // here.
    DatabaseMaintenance maintenance{program.stores(), program.window, program.preferences(),
                                    program.prompts(), program.run()};

    explicit Maintenance(const QStringList &frequencies)
    {
        QList<Station> list;
        for (const QString &f : frequencies)
            list.append(Station{f, QStringLiteral("C%1").arg(list.size() + 1)});
        createStationStore(stations, list);
        DataSource &data = program.stores().frequencySource;
        data.setDatabaseName(stations);
        data.setRecordSource(QStringLiteral("DefaultTable"));
        data.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }
    // "frequency/callsign" of every station in stored order.
    QStringList stored()
    {
        // ifnull keeps a NULL frequency visible as "<null>"; otherwise the concatenation for that
        // row would be NULL.
        return queryColumn(stations,
                           "SELECT ifnull(Frequency, '<null>') || '/' || Callsign FROM DefaultTable "
                           "ORDER BY rowid");
    }
    // The data source shows the whole table on its first row again.
    void expectTableShown()
    {
        DataSource &data = program.stores().frequencySource;
        EXPECT_EQ(data.RecordSource(), "DefaultTable");
        EXPECT_EQ(program.stores().FreqRecordSource, "DefaultTable");
        EXPECT_EQ(program.window.databaseGridCaption, stations);
        // An empty table has no row to stand on, so the position is only checked when rows exist.
        if (data.Recordset().RecordCount() > 0) {
            EXPECT_EQ(data.Recordset().AbsolutePosition(), 0);
        }
        EXPECT_FALSE(program.window.commandsLocked);
    }
};

} // namespace

// Trace of the first case: in text order the frequencies run 151.00 (C3), 151.0000 (C1 and C4),
// 152.0 (C2). The three equal to 151 form one run, of which C3 is kept, leaving C2 and C3 in rowid
// order. In the non-numeric cases "15O" sorts between 150.0 and 160.0, so C2 is already deleted
// when the question comes. Cancel then keeps C5, a duplicate that would otherwise go.
TEST(DatabaseMaintenance, RemoveDuplicatesKeepsTheFirstOfEachRunInTextOrder)
{
    const struct
    {
        const char *name;
        QStringList frequencies;
        QList<Answer> answers;
        QStringList left;
    } cases[] = {
        {"equal numbers written differently",
         {"151.0000", "152.0", "151.00", "151.0000"},
         {},
         {"152.0/C2", "151.00/C3"}},
        {"a non-numeric frequency skipped",
         {"150.0", "150.0", "15O", "160.0", "160.0"},
         {Answer::No},
         {"150.0/C1", "15O/C3", "160.0/C4"}},
        {"a non-numeric frequency removed",
         {"150.0", "150.0", "15O", "160.0", "160.0"},
         {Answer::Yes},
         {"150.0/C1", "160.0/C4"}},
        {"cancel keeps earlier deletions",
         {"150.0", "150.0", "15O", "160.0", "160.0"},
         {Answer::Cancel},
         {"150.0/C1", "15O/C3", "160.0/C4", "160.0/C5"}},
        {"a non-numeric frequency last, removed", {"150.0", "150.0", "X"}, {Answer::Yes}, {"150.0/C1"}},
        {"a blank frequency first, skipped", {" ", "150.0", "150.0"}, {Answer::No}, {" /C1", "150.0/C2"}},
        {"one station", {"150.0"}, {}, {"150.0/C1"}},
        {"an empty table", {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Maintenance t(c.frequencies);
        // Answers are queued in the order the boxes will ask.
        for (Answer a : c.answers)
            t.prompts.answer(a);
        EXPECT_TRUE(t.maintenance.RemoveDuplicates());
        EXPECT_EQ(t.stored(), c.left);
        // One non-numeric message per scripted answer and no other message.
        EXPECT_EQ(t.prompts.messages(), QStringList(c.answers.size(), nonNumeric));
        for (const UserPrompts::Message &m : t.prompts.messageBoxes()) {
            EXPECT_EQ(m.title, "Remove Duplicates");
            EXPECT_EQ(m.buttons, UserPrompts::Buttons::YesNoCancel);
            EXPECT_TRUE(m.systemModal);
        }
        // Each pass beeps once when it ends, even on an empty table or with nothing removed.
        EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
        t.expectTableShown();
    }
}

TEST(DatabaseMaintenance, EscStopsRemoveDuplicatesAfterTheCurrentRecordKeepingItsDeletions)
{
    QStringList frequencies;
    for (int i = 0; i < 20; ++i)
        frequencies << "155.0000";
    Maintenance t(frequencies);
    // The flag is set at the fifth event pump; the pass finishes that record and stops, so 5 of
    // the 19 duplicates are gone and 15 rows remain.
    t.prompts.setFlagAtEvents(5, &t.program.run().EscPressed);
    EXPECT_TRUE(t.maintenance.RemoveDuplicates());
    EXPECT_EQ(t.stored().size(), 20 - 5);
    EXPECT_EQ(t.prompts.count(Kind::Events), 5);
    t.expectTableShown();
}

// In the third case 0162.5500 is stripped first; then 000.0000 would be left with nothing before
// the point, so the pass stops and returns false, leaving it and every later row as they were.
// "00" fails the same way on its first row.
TEST(DatabaseMaintenance, RemoveLeadingZeroesStripsUntilItMeetsAnInvalidFrequency)
{
    const struct
    {
        const char *name;
        QStringList frequencies;
        QStringList after;
        bool fails;
    } cases[] = {
        {"zeroes stripped", {"0162.5500", "162.4000", "00050.0"}, {"162.5500", "162.4000", "50.0"}, false},
        {"no zeroes", {"162.5500", "Skip"}, {"162.5500", "Skip"}, false},
        {"all zeroes stops the walk",
         {"0162.5500", "000.0000", "0155.0000"},
         {"162.5500", "000.0000", "0155.0000"},
         true},
        {"nothing left", {"00"}, {"00"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Maintenance t(c.frequencies);
        // Yes to the error box asks for the explanation, counted below as one Explain call.
        if (c.fails)
            t.prompts.answer(Answer::Yes);
        EXPECT_EQ(t.maintenance.RemoveLeadingZeroes(), !c.fails);
        QStringList after = t.stored();
        for (QString &s : after)
            s = s.section('/', 0, 0);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(t.prompts.messages(), c.fails ? QStringList{zeroesError} : QStringList{});
        if (c.fails) {
            EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Remove Zeroes Error");
            EXPECT_EQ(t.prompts.count(Kind::Explain), 1);
        }
        t.expectTableShown();
    }
}

TEST(DatabaseMaintenance, EscStopsRemoveLeadingZeroesAfterTheCurrentRecord)
{
    Maintenance t({"01.0", "02.0", "03.0", "04.0"});
    // Esc during the second record: the first two lose their zero and the last two keep it.
    t.prompts.setFlagAtEvents(2, &t.program.run().EscPressed);
    EXPECT_TRUE(t.maintenance.RemoveLeadingZeroes());
    EXPECT_EQ(t.stored(), QStringList({"1.0/C1", "2.0/C2", "03.0/C3", "04.0/C4"}));
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
    t.expectTableShown();
}

TEST(DatabaseMaintenance, TheReservedDatabasesAreNotTouched)
{
    Maintenance t({"0150.0", "0150.0"});
    // A copy named default.mdb holds the same rows, but both passes refuse it by its name and
    // leave the zeroes and the duplicate in place.
    const QString reserved = t.path("default.mdb");
    copyStoreFile(t.stations, reserved);
    t.program.stores().frequencySource.setDatabaseName(reserved);
    t.program.stores().frequencySource.Refresh();
    EXPECT_FALSE(t.maintenance.RemoveDuplicates());
    EXPECT_FALSE(t.maintenance.RemoveLeadingZeroes());
    EXPECT_EQ(t.prompts.messages(),
              QStringList(2, "You cannot edit the \"default\" or \"template\" databases."));
    EXPECT_EQ(queryColumn(reserved, "SELECT group_concat(Frequency) FROM DefaultTable"),
              QStringList{"0150.0,0150.0"});
}

TEST(DatabaseMaintenance, MapLeadingZeroesLeaveEmptyAndSkipAndShowTheWholeMap)
{
    TestProgram t;
    DatabaseMaintenance maintenance{t.program.stores(), t.program.window, t.program.preferences(),
                                    t.program.prompts(), t.program.run()};
    t.program.preferences().InstallPath = t.path("install/");
    // With no channel map open, the pass refuses and says so.
    EXPECT_FALSE(maintenance.RemoveMapLeadingZeroes());
    EXPECT_EQ(t.prompts.messages(), QStringList{"You must first create or open a Channel Map"});
    EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Remove Leading Zeroes");

    const QString map = t.path("Club.map");
    // "Empty" and "Skip" are left as they are; only the numeric entries lose their zeroes.
    createStationStore(map, {{"Empty"}, {"0155.0000"}, {"Skip"}, {"162.5500"}, {"0050.0"}});
    DataSource &source = t.program.stores().channelMapSource;
    source.setDatabaseName(map);
    source.setRecordSource("DefaultTable");
    source.Refresh();
    // The cursor starts off the first row so the test can see the pass return to row 0.
    source.Recordset().setAbsolutePosition(3);
    // The profile describes five channels in one bank, matching the map's five rows.
    t.program.profile().NumberOfChannels = 5;
    t.program.profile().NumberOfBanks = 1;
    t.program.window.selectedBankTab = 0;
    // Clears the refusal message from above so each run below can expect no messages.
    t.prompts.clear();

    for (int run = 0; run < 2; ++run) { // the second run finds nothing to strip
        SCOPED_TRACE(run);
        EXPECT_TRUE(maintenance.RemoveMapLeadingZeroes());
        EXPECT_EQ(queryColumn(map, "SELECT group_concat(Frequency) FROM DefaultTable ORDER BY rowid"),
                  QStringList{"Empty,155.0000,Skip,162.5500,50.0"});
        EXPECT_EQ(source.RecordSource(), "DefaultTable");
        EXPECT_EQ(source.Recordset().RecordCount(), 5);
        EXPECT_EQ(source.Recordset().AbsolutePosition(), 0);
        EXPECT_EQ(t.prompts.messages(), QStringList{});
    }
}
