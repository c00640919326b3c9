/*
 * Tests ProbeMapImport::ImportProbe2Map, which overwrites the open channel map bank by bank with
 * stations from a Probe .dbf table. The ProbeMap fixture builds a map whose every channel holds
 * the same old station, queues the answers the import asks for (the overwrite question, an
 * optional error answer, the file and the table), and reads the result back as one mark per
 * channel. The tests cover bank filling and overflow, sorted order, page and tab movement,
 * fractional bank sizes, Esc mid-walk, refusals that leave the map unchanged, and a value a
 * channel cannot take.
 */
#include "import/ProbeMapImport.h"
#include "DbfTable.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "store/StationStore.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// The overwrite question; every run that gets past it shows it as the first message.
const QString question = QStringLiteral(
    "You have chosen to overwrite the current channel map with a Probe database. Do you want to continue?");

// A user map of `channels` channels, each holding an old station with every
// field set, open in the channel-map data source; a directory for the tables.
struct ProbeMap : InstallFixture
{
    // Member initialisers run before the constructor body, so the importer is bound to the same
    // program parts the body then configures and the tests inspect.
    ProbeMapImport importer{program.stores(),  program.window,    program.profile(), program.preferences(),
                            program.options(), program.prompts(), program.run()};
    QString map = path(QStringLiteral("club.map"));
    QString tables = path(QStringLiteral("probe files"));

    // The defaults give 200 channels in 10 banks, 20 a bank, which the default perBank of
    // channels() and bank() match.
    explicit ProbeMap(int channels = 200, int banks = 10)
    {
        program.preferences().InstallPath = install;
        program.profile().NumberOfChannels = std::int16_t(channels);
        program.profile().NumberOfBanks = std::int16_t(banks);
        copyStoreFile(install + QStringLiteral("template.map"), map);
        // Replaces the template's rows with `channels` copies of the old station, using a
        // recursive CTE that counts 1 to channels; Spare6 7 lets an untouched channel be told from
        // an emptied one, whose Spare6 is 0.
        execOnStore(map,
                    QStringLiteral(
                        "DELETE FROM DefaultTable; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                        "FROM n WHERE i < %1) INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, "
                        "City, Priority, Lockout, Delay, Mode, PLTone, Class_Stat, Spare6) SELECT "
                        "'999.0', 'OLD', 'Old', 'Oldtown', -1, -1, 0, 1, 'old', 'C', 7 FROM n;")
                        .arg(channels));
        // Points the channel-map data source at the new file and refreshes it, so the importer
        // finds this map open.
        program.stores().channelMapSource.setDatabaseName(map);
        program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().channelMapSource.Refresh();
        QDir().mkpath(tables);
    }

    QString write(const DbfTable &table, const QString &name = QStringLiteral("probe.dbf"))
    {
        table.write(tables + u'/' + name);
        return tables + u'/' + name;
    }

    // `error`: the answer to an error question that follows.
    bool run(bool sorted, const QString &file, const QString &table = QStringLiteral("probe"),
             std::optional<Answer> error = std::nullopt)
    {
        // Yes to the overwrite question, then the answer to a later error question if one is
        // given, then the file and table to pick.
        prompts.answer(Answer::Yes);
        if (error)
            prompts.answer(*error);
        prompts.answerFile(file);
        prompts.answerTable(table);
        return importer.ImportProbe2Map(sorted);
    }

    // One mark per channel: the callsign of an imported station, "." for an
    // "Empty" channel, "o" for an old station untouched; banks split by "|".
    QString channels(int perBank = 20) const
    {
        // A channel reads "." only when all four emptied-channel fields match; callsign OLD reads
        // "o"; anything else reads as its callsign, in Channel order.
        const QStringList marks = queryColumn(
            map,
            "SELECT CASE WHEN Frequency = 'Empty' AND Callsign = '' AND Lockout = -1 AND Spare6 = 0 "
            "THEN '.' WHEN Callsign = 'OLD' THEN 'o' ELSE Callsign END FROM DefaultTable ORDER BY Channel");
        QString out;
        for (int i = 0; i < marks.size(); ++i)
            out += (i > 0 && i % perBank == 0 ? QStringLiteral("|") : QString()) + marks[i];
        return out;
    }
};

// Field 0 takes the bank, 1 the frequency, 3 the mode and 11 the callsign; the other set fields
// are the same for every station.
QVector<QVariant> station(int bank, double frequency, const QString &callsign, const QString &mode = "N")
{
    return rowWith(18, {{0, bank},
                        {1, frequency},
                        {2, "100.0"},
                        {3, mode},
                        {4, "Name " + callsign},
                        {5, true},
                        {6, false},
                        {10, "PF"},
                        {11, callsign},
                        {13, "Boston"},
                        {14, "MA"},
                        {15, "Suffolk"},
                        {16, "42N"},
                        {17, "71W"}});
}

QString bank(const QString &stations, int perBank = 20)
{
    // Pads a bank's marks with "." up to perBank: bank("ab") is "ab" followed by 18 dots.
    return stations + QString(perBank - stations.size(), u'.');
}

TEST(ProbeMapImport, BanksAreFilledFromTheirStationsAndTheRestBecomesEmpty)
{
    ProbeMap t;
    DbfTable probe = probeTable();
    const struct
    {
        int bank;
        const char *calls;
    } banks[] = {{4, "pqrst"}, {1, "abcde"}, {0, "Z"}, {2, "fghij"}, {11, "Y"}, {12, "X"}};
    for (const auto &b : banks)
        for (const char *c = b.calls; *c; ++c)
            probe.rows.append(station(b.bank, 150 + (c - b.calls), QString(QChar(*c))));

    ASSERT_TRUE(t.run(false, t.write(probe)));
    const QString empty = bank("");
    // Banks 1, 2 and 4 hold their stations and then emptied channels; bank 3 and banks 5 to 10 are
    // wholly emptied.
    EXPECT_EQ(t.channels(), bank("abcde") + "|" + bank("fghij") + "|" + empty + "|" + bank("pqrst") + "|" +
                                QStringList(6, empty).join("|"));
    EXPECT_EQ(t.prompts.messages(), (QStringList{question, "              Conversion Complete"}));
    EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Import Probe Database to Channel Map");
    EXPECT_EQ(t.prompts.messageBoxes()[0].icon, UserPrompts::Icon::Question);
    // The walk ends on the last bank, whose tab index is 9.
    EXPECT_EQ(t.program.window.selectedBankTab, 9);
    // The import source has no recordset open once the import is over.
    EXPECT_FALSE(t.program.stores().importSource.hasRecordset());
    EXPECT_EQ(t.program.stores().ImportFormat, "PROBE");

    // The mapped fields are written; the others keep what the channel held.
    EXPECT_EQ(queryColumn(t.map,
                          "SELECT Frequency||','||Callsign||','||DBA_Name||','||City||','||County||','"
                          "||State||','||Latitude||','||Longitude||','||Radio_Stat||','||Class_Stat||','"
                          "||Priority||','||Lockout||','||Delay||','||Mode||','||PLTone||','||Spare6 "
                          "FROM DefaultTable WHERE Callsign = 'b'"),
              QStringList{"151,b,Name b,Boston,Suffolk,MA,42N,71W,PF,C,-1,0,-1,2,100.0,7"});
}

TEST(ProbeMapImport, AFullBankKeepsItsFirstStationsInTheChosenOrder)
{
    const struct
    {
        bool sorted;
        QString expected;
    } cases[] = {
        // The table's order within the bank; the last five do not fit.
        {false, "ABCDEFGHIJKLMNOPQRST"},
        // Ascending frequency: the five highest do not fit.
        {true, "YXWVUTSRQPONMLKJIHGF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sorted);
        ProbeMap t;
        DbfTable probe = probeTable();
        // 25 stations in bank 1, frequencies 200 down to 176 and callsigns A to Y; only 20 fit.
        for (int i = 0; i < 25; ++i)
            probe.rows.append(station(1, 200 - i, QString(QChar(u'A' + i))));
        probe.rows.append(station(2, 150, "2"));
        ASSERT_TRUE(t.run(c.sorted, t.write(probe)));
        // Only the first two banks are compared: 20 marks, the separator and 20 more; bank 2's
        // single station is unaffected by bank 1's overflow.
        EXPECT_EQ(t.channels().left(20 + 1 + 20), c.expected + "|" + bank("2"));
    }
}

TEST(ProbeMapImport, ABankPageTurnsWithTheWalkAndTheTabFollowsTheBank)
{
    ProbeMap t(400, 10); // 40 channels a bank, two pages
    DbfTable probe = probeTable();
    for (int i = 0; i < 30; ++i)
        probe.rows.append(station(2, 150 + i, "k"));
    std::vector<std::pair<int, int>> seen; // (tab, page)
    // Looks at events: 1 before the walk; bank 1 takes its tab, 40 channels and
    // a page turn; bank 2 its tab: the 45th is at bank 2's first channel.
    t.prompts.atEvents(
        45, [&] { seen.emplace_back(t.program.window.selectedBankTab, t.program.window.currentPage()); });
    ASSERT_TRUE(t.run(false, t.write(probe)));
    ASSERT_EQ(seen.size(), 1u);
    // Tabs count from 0, so bank 2 is on tab 1, and its first channel is on page 1 even though
    // bank 1 turned a page.
    EXPECT_EQ(seen[0], std::make_pair(1, 1));
    // Bank 2's 30 stations fill the first 30 of its 40 channels and the other 10 are emptied.
    EXPECT_EQ(t.channels(40).section('|', 1, 1), QString(30, u'k') + QString(10, u'.'));
    EXPECT_EQ(t.program.window.selectedBankTab, 9);
    EXPECT_EQ(t.program.window.currentPage(), 2); // the last bank was walked to its second page
}

TEST(ProbeMapImport, BanksOfAFractionalSizeStartWhereTheirTabsDo)
{
    ProbeMap t(200, 3); // 66.67 channels a bank: the tabs start at 0, 67 and 133
    DbfTable probe = probeTable();
    for (int i = 0; i < 70; ++i)
        probe.rows.append(station(2, 150, "b"));
    probe.rows.append(station(3, 150, "c"));
    ASSERT_TRUE(t.run(false, t.write(probe)));
    // Bank 1 (channels 0 to 66) has no stations and is emptied; bank 2 runs from 67 to 132, so
    // only 66 of its 70 stations fit; bank 3 starts at 133 with 'c' and its other 66 channels are
    // emptied.
    EXPECT_EQ(t.channels(1000), QString(67, u'.') + QString(66, u'b') + "c" + QString(66, u'.'));
}

TEST(ProbeMapImport, EscLeavesTheBanksWrittenSoFar)
{
    ProbeMap t;
    DbfTable probe = probeTable();
    for (const char *c = "abcde"; *c; ++c)
        probe.rows.append(station(1, 150, QString(QChar(*c))));
    for (const char *c = "fghij"; *c; ++c)
        probe.rows.append(station(2, 150, QString(QChar(*c))));
    // Looks at events: 1 before the walk, bank 1 its tab and 20 channels, bank 2
    // its tab; Esc at bank 2's third channel.
    t.prompts.setFlagAtEvents(1 + 21 + 1 + 3, &t.program.run().EscPressed);
    EXPECT_FALSE(t.run(false, t.write(probe)));
    // Bank 1 is complete; bank 2 has "fgh" and its other 17 channels keep the old station; banks 3
    // to 10 are untouched, so no emptying ran after Esc.
    EXPECT_EQ(t.channels(), bank("abcde") + "|" + "fgh" + QString(17, u'o') + "|" +
                                QStringList(8, QString(20, u'o')).join("|"));
    EXPECT_EQ(t.prompts.messages(), QStringList{question});
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 20);
    EXPECT_GE(t.prompts.count(Kind::Beep), 1);
    // The window lock is released on the Esc path too.
    EXPECT_FALSE(t.program.window.commandsLocked);
}

TEST(ProbeMapImport, RefusalsChangeNothing)
{
    ProbeMap t;
    DbfTable probe = probeTable();
    probe.rows = {station(1, 150, "a")};
    const QString file = t.write(probe);
    const QString untouched = QStringList(10, QString(20, u'o')).join("|");

    // No to the question.
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(t.importer.ImportProbe2Map(false));
    // No to the question ends the import before any file prompt.
    EXPECT_EQ(t.prompts.count(Kind::File), 0);

    // Reserved and wrongly named files.
    for (const QString &name : {QStringLiteral("TEMPLATE.dbf"), QStringLiteral("probe.txt")}) {
        t.prompts.answer(Answer::Yes);
        t.prompts.answerFile(t.tables + "/" + name);
        EXPECT_FALSE(t.importer.ImportProbe2Map(false));
    }
    // The two refusal messages, with the question taken out.
    QStringList told = t.prompts.messages();
    told.removeAll(question);
    EXPECT_EQ(told,
              (QStringList{"You cannot open the template or Default Frequency Databases. These are reserved "
                           "for internal use.",
                           "This is not a valid Probe frequency database. Frequency databases will have "
                           "\".dbf\" extensions."}));

    // A table without the BANK order cannot be opened.
    DbfTable noBank = DbfTable::textFields(3);
    noBank.rows = {{"a", "b", "c"}};
    t.prompts.clear();
    // No answers the offer to explain the error.
    EXPECT_FALSE(t.run(true, t.write(noBank, "plain.dbf"), "plain", Answer::No));
    EXPECT_EQ(t.prompts.messages().last(),
              "Could not load database. It may not be a valid PROBE database. Do "
              "you want to know more about this error?");

    // The default map is no destination.
    const QString defaultMap = t.install + "default.map";
    t.program.stores().channelMapSource.setDatabaseName(defaultMap);
    t.program.stores().channelMapSource.Refresh();
    t.prompts.clear();
    EXPECT_FALSE(t.run(false, file));
    EXPECT_EQ(t.prompts.messages(), (QStringList{question, "You must first create or open a Channel Map"}));
    // None of the refusals above touched the map.
    EXPECT_EQ(t.channels(), untouched);
    EXPECT_FALSE(t.program.stores().importSource.hasRecordset());
}

TEST(ProbeMapImport, AnEmptyTableEmptiesTheFirstTenBanks)
{
    ProbeMap t(240, 12); // two banks beyond the ten the import fills
    ASSERT_TRUE(t.run(false, t.write(probeTable())));
    // Banks 1 to 10 are emptied; banks 11 and 12 keep the old stations.
    EXPECT_EQ(t.channels(),
              QStringList(10, bank("")).join("|") + "|" + QString(20, u'o') + "|" + QString(20, u'o'));
}

TEST(ProbeMapImport, AValueTheChannelCannotTakeStopsThere)
{
    ProbeMap t;
    DbfTable probe = probeTable();
    // LOCKOUT becomes a 3-character text field so rows can carry text: "no" is taken and "bad" is
    // not.
    probe.fields[6] = {"LOCKOUT", 'C', 3, 0};
    probe.rows = {station(1, 150, "a"), station(1, 151, "b"), station(2, 152, "c")};
    probe.rows[0][6] = "no";
    probe.rows[1][6] = "no";
    probe.rows[2][6] = "bad";
    EXPECT_FALSE(t.run(false, t.write(probe), "probe", Answer::No));
    EXPECT_EQ(t.prompts.messages().last(),
              "Could not convert database. It may not be a valid PROBE database. "
              "Do you want to know more about this error?");
    // 'a' and 'b' were written and the rest of bank 1 emptied before 'c' in bank 2 failed; banks 2
    // to 10 keep the old stations.
    EXPECT_EQ(t.channels(), bank("ab") + "|" + QStringList(9, QString(20, u'o')).join("|"));
}

} // namespace
