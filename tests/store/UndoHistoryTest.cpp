/*
 * Tests the undo history by running real commands against an SQLite station database and a channel
 * map that each fixture builds afresh, then comparing whole-file dumps before and after
 * finishStep, undo and redo. The Undo fixture creates both files, opens them in the program's data
 * sources and offers helpers that edit cells, walk transfers and write import files. The commands
 * table pairs each command with the one file it must change and an optional preparation. A
 * command's writes become a step only when finishStep(caption) is called, so each test calls it
 * before checking undoText, undo or redo. dump reads through a read-only connection of its own,
 * apart from the program's.
 */
#include "store/UndoHistory.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/ChannelMapCsvImport.h"
#include "import/CsvImport.h"
#include "import/DatabaseImport.h"
#include "import/DbfTable.h"
#include "import/ProbeMapImport.h"
#include "store/ChannelMap.h"
#include "store/DatabaseMaintenance.h"
#include "store/SavedBanks.h"
#include "store/StationStore.h"
#include "store/Transfer.h"
#include "store/TransferOptions.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// Every row of every table, rowid first, each value with its storage class;
// the rows by table and rowid. Read through a connection of its own.
using Dump = QMap<QString, QMap<qint64, QString>>;

// Opens the file read-only, lists its tables from sqlite_master by name, then selects rowid and
// every column of each table in rowid order. Each value carries a storage-class tag: "null", "i"
// for integers, "r" for floats printed to 17 significant digits so a double survives the round
// trip, "t'…'" for text and "x" with hex for blobs. So integer 3 and text '3' dump as "i3" and
// "t'3'" and compare unequal. If the file cannot be opened, the test fails and an empty Dump comes
// back.
Dump dump(const QString &file)
{
    Dump out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on
        // this path too.
        sqlite3_close(db);
        return out;
    }
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list,
                       nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const QString &table : std::as_const(tables)) {
        auto &rows = out[table];
        sqlite3_stmt *select = nullptr;
        // The table name goes in double quotes so any name is taken as an identifier. rowid comes
        // first so that column 0 is the map key and the value loop below starts at column 1.
        const QByteArray sql = "SELECT rowid, * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            // A table that cannot be selected, such as one without a rowid, fails the test, but
            // the remaining tables are still dumped.
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            QStringList values;
            for (int c = 1; c < sqlite3_column_count(select); ++c) {
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_NULL: values << QStringLiteral("null"); break;
                case SQLITE_INTEGER:
                    values << QStringLiteral("i") + QString::number(sqlite3_column_int64(select, c));
                    break;
                case SQLITE_FLOAT:
                    values << QStringLiteral("r") +
                                  QString::number(sqlite3_column_double(select, c), 'g', 17);
                    break;
                case SQLITE_TEXT:
                    values << QStringLiteral("t'") +
                                  QString::fromUtf8(
                                      reinterpret_cast<const char *>(sqlite3_column_text(select, c))) +
                                  u'\'';
                    break;
                default:
                    values << QStringLiteral("x") +
                                  QString::fromLatin1(
                                      QByteArray(static_cast<const char *>(sqlite3_column_blob(select, c)),
                                                 sqlite3_column_bytes(select, c))
                                          .toHex());
                }
            }
            // Rows are keyed by rowid, so two dumps are equal only if the row ids match as well as
            // the values.
            rows.insert(sqlite3_column_int64(select, 0), values.join(u'|'));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return out;
}

// The tables a step holds: SQLite's record counter of AUTOINCREMENT tables
// has no key and is not recorded (see UndoOfAnImportPutsTheRecordCounterBack).
Dump keyed(Dump dump)
{
    // Removing a table that is absent changes nothing, so files without AUTOINCREMENT tables pass
    // through as they are.
    dump.remove(QStringLiteral("sqlite_sequence"));
    return dump;
}

// Rows of DefaultTable added, removed or changed between two dumps.
int changedRows(const Dump &before, const Dump &after)
{
    // value() on a missing table gives an empty map, so a dump without DefaultTable counts as zero
    // rows.
    const auto &a = before.value(QStringLiteral("DefaultTable"));
    const auto &b = after.value(QStringLiteral("DefaultTable"));
    int n = 0;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        n += b.value(it.key(), QStringLiteral("<none>")) != it.value() ? 1 : 0;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        n += a.contains(it.key()) ? 0 : 1;
    return n;
}

// Where two dumps first differ, for a readable failure.
std::string firstDifference(const Dump &expected, const Dump &actual)
{
    // Takes the tables of both dumps, so a table present on one side only also shows as a
    // difference.
    QStringList tables = expected.keys() + actual.keys();
    tables.removeDuplicates();
    for (const QString &table : std::as_const(tables)) {
        const auto &e = expected.value(table);
        const auto &a = actual.value(table);
        // Concatenating both key lists leaves duplicates. Sorting keeps them adjacent, and an
        // equal row compares equal twice, so the first mismatch found is still the lowest
        // differing rowid. An empty string means the dumps match.
        QList<qint64> ids = e.keys() + a.keys();
        std::sort(ids.begin(), ids.end());
        for (const qint64 id : std::as_const(ids))
            if (e.value(id, QStringLiteral("<none>")) != a.value(id, QStringLiteral("<none>")))
                return QStringLiteral("%1 rowid %2: expected %3, found %4")
                    .arg(table)
                    .arg(id)
                    .arg(e.value(id, QStringLiteral("<none>")), a.value(id, QStringLiteral("<none>")))
                    .toStdString();
    }
    return {};
}

// `actual` is evaluated once into actualDump, so a file is dumped once per check. gtest evaluates
// the streamed message only on failure, so firstDifference runs only then. The do/while(false)
// lets the macro stand as one statement after an if.
#define EXPECT_DUMP(expected, actual)                                                                        \
    do {                                                                                                     \
        const Dump actualDump = (actual);                                                                    \
        EXPECT_TRUE((expected) == actualDump) << firstDifference((expected), actualDump);                    \
    } while (false)

// Stations with leading zeroes and duplicate frequencies in a user database,
// and a user map of 200 channels in 10 banks (one record more, as the
// delivered map holds) with every field set, some channels Empty; both open.
struct Undo : InstallFixture
{
    QString database = path(QStringLiteral("stations.mdb"));
    QString map = path(QStringLiteral("club.map"));
    QString files = path(QStringLiteral("files"));
    // Members initialize in declaration order before the constructor body runs, so these objects
    // exist before any file is created or opened.
    ChannelMap channelMap{program.stores(),  program.window,    program.profile(), program.preferences(),
                          program.options(), program.prompts(), program.run()};
    SavedBanks banks{program.stores(),  program.window,    program.profile(), program.preferences(),
                     program.options(), program.prompts(), program.run()};
    DatabaseMaintenance maintenance{program.stores(), program.window, program.preferences(),
                                    program.prompts(), program.run()};

    // Points the install and database paths at the fixture folder, sets 200 channels in 10 banks,
    // and builds the 30-station database and the "A" map before opening both.
    Undo()
    {
        program.preferences().InstallPath = install;
        program.profile().DatabasePath = install;
        program.profile().NumberOfChannels = 200;
        program.profile().NumberOfBanks = 10;
        program.profile().ModeKey.clear();
        program.window.channelGridEditable = true;
        QDir().mkpath(files);
        QList<Station> stations;
        for (int i = 1; i <= 30; ++i) {
            // The frequency is 150 + i, one less when i is a multiple of 5. So i = 4 and i = 5
            // both give "154.0000", and i = 9 and i = 10 both give "159.0000": the duplicates for
            // Remove Duplicates.
            QString frequency = QStringLiteral("%1.0000").arg(150 + i - (i % 5 == 0 ? 1 : 0));
            // i = 7, 14, 21 and 28 get a leading zero, e.g. "0157.0000", for Remove Leading
            // Zeroes.
            if (i % 7 == 0)
                frequency.prepend(u'0');
            stations.append({frequency, QStringLiteral("C%1").arg(i), QStringLiteral("Name %1").arg(i),
                             QStringLiteral("Town")});
        }
        createStationStore(database, stations);
        makeMap(map, QStringLiteral("A"));
        openDatabase(database);
        openMap(map);
    }

    void makeMap(const QString &file, const QString &tag) const
    {
        copyStoreFile(install + QStringLiteral("template.map"), file);
        // Emptying sqlite_sequence along with DefaultTable restarts the AUTOINCREMENT counter, so
        // the 201 new rows get rowids 1 to 201 in every map. The recursive CTE yields i = 1 to
        // 201. Every ninth row is 'Empty', other multiples of 7 get a leading zero ('0107.0000'
        // for i = 7), and the rest are 100 + i, e.g. '101.0000'. The tag prefixes Callsign and
        // DBA_Name ('AC1', 'AN1'), so maps with different tags differ in every row. The flag
        // columns take 0 or -1.
        execOnStore(
            file,
            QStringLiteral("DELETE FROM DefaultTable; DELETE FROM sqlite_sequence; WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 201) INSERT INTO DefaultTable "
                           "(Frequency, Callsign, DBA_Name, City, County, State, Latitude, Longitude, "
                           "Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, Spare2, "
                           "Spare3, Spare4, Spare5, Spare6) SELECT CASE WHEN i % 9 = 0 THEN 'Empty' WHEN "
                           "i % 7 = 0 THEN printf('0%.4f', 100 + i) ELSE printf('%.4f', 100 + i) END, "
                           "'%1C' || i, '%1N' || i, 'City' || i, 'County' || i, 'S' || i, 'La' || i, "
                           "'Lo' || i, 'R' || i, 'K' || i, -(i % 2), -(i % 3 = 0), -(i % 5 = 0), i % 4, "
                           "'T' || i, 'a' || i, 'b' || i, -1, -1, i, 7 FROM n;")
                .arg(tag));
    }
    // Binds the frequency source to the file's DefaultTable and refreshes it; FreqRecordSource is
    // set to the same table.
    void openDatabase(const QString &file)
    {
        DataSource &data = program.stores().frequencySource;
        data.setDatabaseName(file);
        data.setRecordSource(QStringLiteral("DefaultTable"));
        data.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
    }
    // Binding the map source to another file is how the tests close one map and open another.
    void openMap(const QString &file)
    {
        DataSource &data = program.stores().channelMapSource;
        data.setDatabaseName(file);
        data.setRecordSource(QStringLiteral("DefaultTable"));
        data.Refresh();
    }
    // Bank `bank` (0-based) selected, the map on `position`.
    void startAt(int bank, int position)
    {
        program.window.selectedBankTab = bank;
        program.stores().channelMapSource.Recordset().setAbsolutePosition(position);
    }
    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
    // returning void.
    QString write(const QString &name, const QByteArray &text) const
    {
        QFile out(files + u'/' + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    }
    // Builds an 18-field DBF row per (bank, frequency) pair; n numbers them "Probe 1", "KP1" and
    // so on. Each call overwrites the same probe.dbf.
    QString writeProbe(const QList<QPair<int, double>> &bankAndFrequency) const
    {
        DbfTable probe = probeTable();
        int n = 0;
        for (const auto &[bank, frequency] : bankAndFrequency)
            probe.rows.append(rowWith(18, {{0, bank},
                                           {1, frequency},
                                           {2, "100.0"},
                                           {3, "N"},
                                           {4, QStringLiteral("Probe %1").arg(++n)},
                                           {5, true},
                                           {10, "PF"},
                                           {11, QStringLiteral("KP%1").arg(n)},
                                           {13, "Boston"}}));
        probe.write(files + QStringLiteral("/probe.dbf"));
        return files + QStringLiteral("/probe.dbf");
    }
    // Starts at map bank 1, position 22 and database position 3, and transfers the rest of the
    // bank. The Esc test expects false from TransferRecords when the walk is stopped.
    bool transferWalk()
    {
        startAt(1, 22);
        program.stores().frequencySource.Recordset().setAbsolutePosition(3);
        return TransferRecords(program.stores(), program.window, program.profile(), program.preferences(),
                               program.prompts(), program.run(), TransferCount::RestOfBank);
    }
    // One Edit/setField/Update on the map's record set, so the change is a single row at the given
    // 0-based position.
    void editCell(int position, const QString &field, const QVariant &value)
    {
        RecordSet &records = program.stores().channelMapSource.Recordset();
        records.setAbsolutePosition(position);
        records.Edit();
        records.setField(field, value);
        records.Update();
    }
    // One history for the program, holding steps of both files.
    UndoHistory &history() { return program.history; }
};

// The file a command must change; the other must come out byte-for-byte equal.
enum class File { Database, Map };

struct Command
{
    const char *caption; // the step's caption, "%1" for the rows changed
    File file;
    // Anything the command needs that is no part of it (a copied or saved bank).
    std::function<void(Undo &)> prepare;
    // Returns the command's own success. Prompt answers are queued here before the command asks
    // for them.
    std::function<bool(Undo &)> run;
};

// The order matters: UndoOfAnImportPutsTheRecordCounterBack takes commands[13], the CSV database
// import.
const Command commands[] = {
    {"Clear Current Bank", File::Map, nullptr,
     [](Undo &t) {
         t.startAt(2, 45);
         // Queues a Yes for the question ClearBank asks before clearing.
         t.prompts.answer(Answer::Yes);
         return t.channelMap.ClearBank(1);
     }},
    {"Clear to End Of Current Bank", File::Map, nullptr,
     [](Undo &t) {
         t.startAt(0, 7);
         t.prompts.answer(Answer::Yes);
         return t.channelMap.ClearMap2End(2);
     }},
    {"Clear Entire Map", File::Map, nullptr,
     [](Undo &t) {
         t.prompts.answer(Answer::Yes);
         return t.channelMap.ClearEntireMap(1);
     }},
    {"Clear Entire Map", File::Map, nullptr,
     [](Undo &t) {
         t.prompts.answer(Answer::Yes);
         return t.channelMap.ClearEntireMap(2);
     }},
    {"Paste Bank from Clipboard", File::Map,
     [](Undo &t) {
         t.startAt(0, 0);
         // The copy only fills the clipboard; the preparation must leave both files unchanged.
         ASSERT_TRUE(t.banks.copyBank());
     },
     [](Undo &t) {
         t.program.window.selectedBankTab = 3;
         return t.banks.pasteBank();
     }},
    {"Load a Saved Bank to the Current Bank", File::Map,
     [](Undo &t) {
         t.startAt(1, 20);
         // "Club" answers the name prompt of saveBank, and the load below picks install +
         // "Club.bnk" as the saved file.
         t.prompts.answerInput(QStringLiteral("Club"));
         ASSERT_TRUE(t.banks.saveBank());
     },
     [](Undo &t) {
         t.program.window.selectedBankTab = 4;
         t.prompts.answer(Answer::Yes);
         t.prompts.answerFile(t.install + QStringLiteral("Club.bnk"));
         // loadBank is asked a Yes question and then for a file, answered from the queued answers.
         return t.banks.loadBank();
     }},
    {"Transfer %1 Records", File::Map, nullptr, [](Undo &t) { return t.transferWalk(); }},
    {"Transfer %1 Records", File::Map, nullptr,
     [](Undo &t) {
         t.startAt(3, 70);
         TransferOptions options(t.program.stores(), t.program.window, t.program.profile(),
                                 t.program.preferences(), t.program.prompts(), t.program.run());
         options.open();
         options.chooseOption(TransferOptions::FillBanks);
         options.Transfer();
         // Transfer() reports nothing, so success is judged by the file dump changing.
         return true;
     }},
    {"Remove Duplicates", File::Database, nullptr, [](Undo &t) { return t.maintenance.RemoveDuplicates(); }},
    {"Remove Leading Zeroes", File::Database, nullptr,
     [](Undo &t) { return t.maintenance.RemoveLeadingZeroes(); }},
    {"Remove Leading Zeroes", File::Map, nullptr,
     [](Undo &t) { return t.maintenance.RemoveMapLeadingZeroes(); }},
    {"Import of %1 Records", File::Database, nullptr,
     [](Undo &t) {
         // Three probe rows for banks 1 to 3 go into the station database.
         t.prompts.answerFile(t.writeProbe({{1, 150.5}, {2, 151.25}, {3, 460.1}}));
         t.prompts.answerTable(QStringLiteral("probe"));
         return DatabaseImport(t.program.stores(), t.program.window, t.program.profile(),
                               t.program.preferences(), t.program.options(), t.program.prompts(),
                               t.program.run())
             .importEntry(DatabaseImport::Entry::Probe);
     }},
    {"Import of a Probe Channel Map", File::Map, nullptr,
     [](Undo &t) {
         t.prompts.answer(Answer::Yes);
         // Bank 11 lies past the 10 banks the fixture sets.
         t.prompts.answerFile(t.writeProbe({{2, 155.5}, {1, 154.25}, {2, 153.1}, {11, 152.0}}));
         t.prompts.answerTable(QStringLiteral("probe"));
         return ProbeMapImport(t.program.stores(), t.program.window, t.program.profile(),
                               t.program.preferences(), t.program.options(), t.program.prompts(),
                               t.program.run())
             .ImportProbe2Map(false);
     }},
    {"Import of %1 Records", File::Database, nullptr,
     [](Undo &t) {
         t.prompts.answerFile(
             t.write(QStringLiteral("radio.csv"),
                     "Location,Name,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,Mode,Skip,Comment\n"
                     "1,RPT1,146.940000,Tone,100.0,88.5,023,FM,,Hill\n"
                     "2,GUARD,121.5,,88.5,88.5,023,AM,S,\n"));
         return CsvImport(t.program.stores(), t.program.window, t.program.profile(), t.program.preferences(),
                          t.program.options(), t.program.prompts(), t.program.run())
             .importEntry();
     }},
    {"Import from CSV", File::Map, nullptr,
     [](Undo &t) {
         t.startAt(0, 0);
         t.prompts.answer(Answer::Yes);
         t.prompts.answerFile(t.write(QStringLiteral("map.csv"), "Location,Name,Frequency,Mode,Skip,Comment\n"
                                                                 "3,Three,155.1,NFM,S,Town\n"
                                                                 "150,Far,155.2,FM,,\n"));
         return ChannelMapCsvImport(t.program.stores(), t.program.window, t.program.profile(),
                                    t.program.preferences(), t.program.options(), t.program.prompts(),
                                    t.program.run())
             .importEntry();
     }},
    {"Edit Channel", File::Map, nullptr,
     [](Undo &t) {
         t.editCell(5, QStringLiteral("Callsign"), QStringLiteral("NEW"));
         return true;
     }},
};

} // namespace

// Undo puts every field of every row back, row ids included, and Redo does
// the command again exactly; the Edit menu names the step.
TEST(UndoHistory, EachCommandIsOneStepUndoneAndDoneAgainExactly)
{
    // A fresh fixture per command, so every command starts from the same two files.
    for (const Command &c : commands) {
        Undo t;
        const QString file = c.file == File::Map ? t.map : t.database;
        SCOPED_TRACE(std::string(c.caption) + (c.file == File::Map ? " (map)" : " (database)"));
        if (c.prepare) {
            c.prepare(t);
            // The preparation is finished as its own step; with nothing left to undo, it is known
            // to have written to neither file.
            t.history().finishStep(QStringLiteral("Preparation"));
            ASSERT_FALSE(t.history().canUndo()) << "the preparation changed a file";
        }
        const Dump before = keyed(dump(file));
        // The other file is captured so the check below proves the command touched only its own
        // file.
        const Dump other = keyed(dump(c.file == File::Map ? t.database : t.map));
        EXPECT_TRUE(c.run(t));
        const Dump after = keyed(dump(file));
        // A command that changed nothing would make every later comparison pass trivially, so it
        // stops the case here.
        ASSERT_NE(after, before) << "the command changed nothing";
        EXPECT_DUMP(other, keyed(dump(c.file == File::Map ? t.database : t.map)));
        // Clearing the prompt log here lets the check below catch any message shown by finishStep,
        // undo or redo.
        t.prompts.clear();

        t.history().finishStep(QString::fromLatin1(c.caption));
        // A "%1" caption takes the number of DefaultTable rows changed: with 3 rows, "Import of %1
        // Records" reads "Undo Import of 3 Records".
        const QString caption = QString::fromLatin1(c.caption).contains(QLatin1String("%1"))
                                    ? QString::fromLatin1(c.caption).arg(changedRows(before, after))
                                    : QString::fromLatin1(c.caption);
        EXPECT_EQ(t.history().steps(), 1);
        EXPECT_TRUE(t.history().canUndo());
        EXPECT_EQ(t.history().undoText(), "Undo " + caption);
        EXPECT_EQ(t.history().redoText(), "Redo");

        ASSERT_TRUE(t.history().undo());
        EXPECT_DUMP(before, keyed(dump(file)));
        EXPECT_EQ(t.history().undoText(), "Undo");
        EXPECT_EQ(t.history().redoText(), "Redo " + caption);
        ASSERT_TRUE(t.history().redo());
        EXPECT_DUMP(after, keyed(dump(file)));
        EXPECT_EQ(t.history().undoText(), "Undo " + caption);
        // And back again: the step still fits the file after a redo.
        ASSERT_TRUE(t.history().undo());
        EXPECT_DUMP(before, keyed(dump(file)));
        EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
        // The data source shows the file as it is now.
        DataSource &data =
            c.file == File::Map ? t.program.stores().channelMapSource : t.program.stores().frequencySource;
        // After undo, the source's record count must be the row count from before the command,
        // showing it was refreshed.
        EXPECT_EQ(data.Recordset().RecordCount(), before.value(QStringLiteral("DefaultTable")).size());
    }
}

// Undoing an import leaves the database numbering its next record as before
// the import. SQLite keeps that number in sqlite_sequence, a table without a
// key, which its change sessions do not record: the step keeps it beside.
TEST(UndoHistory, UndoOfAnImportPutsTheRecordCounterBack)
{
    Undo t;
    // Unfiltered dumps, so sqlite_sequence is compared as well.
    const Dump before = dump(t.database);
    ASSERT_TRUE(commands[13].run(t)); // the CSV import
    t.history().finishStep(QStringLiteral("Import of %1 Records"));
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(before, dump(t.database));
}

// A walk that Esc stops is one step holding what it wrote up to then.
TEST(UndoHistory, AWalkStoppedByEscIsOneStepOfWhatItWrote)
{
    Undo t;
    const Dump before = dump(t.map);
    // Raises the run's EscPressed flag at the sixth prompt event, partway through the walk.
    t.prompts.setFlagAtEvents(6, &t.program.run().EscPressed);
    EXPECT_FALSE(t.transferWalk());
    const Dump after = dump(t.map);
    const int written = changedRows(before, after);
    ASSERT_GT(written, 0);
    // At least one row written and fewer than 18 shows the walk stopped part way rather than
    // before or after its end.
    ASSERT_LT(written, 18) << "Esc did not stop the walk";
    t.history().finishStep(QStringLiteral("Transfer %1 Records"));
    EXPECT_EQ(t.history().undoText(), QStringLiteral("Undo Transfer %1 Records").arg(written));
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(before, dump(t.map));
    // The stopped walk is the only step, so nothing is left to undo.
    EXPECT_FALSE(t.history().canUndo());
    ASSERT_TRUE(t.history().redo());
    EXPECT_DUMP(after, dump(t.map));
}

// Rows another program changed since refuse the step whole: nothing of it is
// applied, in that file or in the other file of the same step, and that
// file's history goes while the other file's steps stay.
TEST(UndoHistory, AStepThatNoLongerFitsItsFileIsRefusedWhole)
{
    const QString conflict = QStringLiteral(
        "%1 cannot be undone: the file %2 was changed by another program since. Nothing was changed, and the "
        "file's undo history is cleared.");
    // Runs once with the Edit Channel step on the map alone and once with a station edit in the
    // same step.
    for (const bool bothFiles : {false, true}) {
        SCOPED_TRACE(bothFiles ? "a step of both files" : "a map step");
        Undo t;
        const Dump databaseBefore = dump(t.database);
        // A database step first, so there is a step of the other file whose survival can be
        // checked.
        ASSERT_TRUE(t.maintenance.RemoveLeadingZeroes());
        t.history().finishStep(QStringLiteral("Remove Leading Zeroes"));
        const Dump databaseStripped = dump(t.database);
        t.editCell(3, QStringLiteral("Callsign"), QStringLiteral("MINE"));
        t.editCell(4, QStringLiteral("City"), QStringLiteral("Mine"));
        if (bothFiles) {
            // The database comes first in the step: it is applied before the map refuses.
            RecordSet &stations = t.program.stores().frequencySource.Recordset();
            stations.setAbsolutePosition(0);
            stations.Edit();
            stations.setField(QStringLiteral("City"), QStringLiteral("Elsewhere"));
            stations.Update();
        }
        t.history().finishStep(QStringLiteral("Edit Channel"));
        const Dump databaseAfter = dump(t.database);
        ASSERT_EQ(t.history().undoText(), "Undo Edit Channel");

        // Position 4 is Channel 5 here, so the outside write hits a row the Edit Channel step
        // wrote.
        execOnStore(t.map, QStringLiteral("UPDATE DefaultTable SET City = 'Theirs' WHERE Channel = 5"));
        const Dump changedElsewhere = dump(t.map);
        t.prompts.clear();
        EXPECT_FALSE(t.history().undo());
        EXPECT_EQ(t.prompts.messages(), QStringList{conflict.arg("Edit Channel", t.map)});
        EXPECT_DUMP(changedElsewhere, dump(t.map));
        // Even with bothFiles, where the database half comes first, the database is left as it was
        // after the step.
        EXPECT_DUMP(databaseAfter, dump(t.database));
        EXPECT_FALSE(t.history().canRedo());
        // Only the database's own step is left.
        EXPECT_EQ(t.history().steps(), 1);
        EXPECT_EQ(t.history().undoText(), "Undo Remove Leading Zeroes");
        ASSERT_TRUE(t.history().undo());
        // With bothFiles the database still holds the station edit, so its state after this undo
        // is not databaseBefore and is not compared.
        if (!bothFiles)
            EXPECT_DUMP(databaseBefore, dump(t.database));
        EXPECT_FALSE(t.history().canUndo());
        ASSERT_TRUE(t.history().redo());
        EXPECT_DUMP(bothFiles ? databaseAfter : databaseStripped, dump(t.database));
        EXPECT_DUMP(changedElsewhere, dump(t.map));
    }
}

// A step larger than the budget is done but not kept, and the earlier steps
// of its file go with it; steps that no longer fit together go oldest first.
TEST(UndoHistory, TheBudgetKeepsTheNewestStepsThatFit)
{
    Undo t;
    // A budget of 1 MB, the size named in the message below.
    t.history().setBudget(1024 * 1024);
    t.editCell(1, QStringLiteral("Callsign"), QStringLiteral("A1"));
    t.history().finishStep(QStringLiteral("Edit A"));
    ASSERT_TRUE(t.maintenance.RemoveLeadingZeroes());
    t.history().finishStep(QStringLiteral("Remove Leading Zeroes"));
    t.editCell(2, QStringLiteral("Callsign"), QStringLiteral("B2"));
    t.history().finishStep(QStringLiteral("Edit B"));
    ASSERT_EQ(t.history().steps(), 3);

    // 1.5 M characters, more than the whole budget by itself.
    const QString huge(1536 * 1024, u'x');
    t.editCell(3, QStringLiteral("DBA_Name"), huge);
    const Dump withHuge = dump(t.map);
    t.prompts.clear();
    t.history().finishStep(QStringLiteral("Edit Big"));
    EXPECT_EQ(
        t.prompts.messages(),
        QStringList{"Edit Big cannot be undone: its changes are larger than the 1 MB kept for undoing."});
    // Edit A and Edit B, the map's earlier steps, go with the oversized one; only the database
    // step stays.
    EXPECT_EQ(t.history().steps(), 1);
    EXPECT_EQ(t.history().undoText(), "Undo Remove Leading Zeroes");
    EXPECT_DUMP(withHuge, dump(t.map)); // the command itself stands

    // Three steps of 400 KB: the third pushes out the oldest two (the database step and the first).
    QList<Dump> afterEach;
    for (int i = 0; i < 3; ++i) {
        t.editCell(10 + i, QStringLiteral("DBA_Name"), QString(400 * 1024, QChar(u'a' + i)));
        t.history().finishStep(QStringLiteral("Edit %1").arg(i));
        afterEach.append(dump(t.map));
    }
    EXPECT_LE(t.history().size(), t.history().budget());
    EXPECT_EQ(t.history().steps(), 2);
    EXPECT_EQ(t.history().undoText(), "Undo Edit 2");
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(afterEach[1], dump(t.map));
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(afterEach[0], dump(t.map));
    EXPECT_FALSE(t.history().canUndo());

    // A smaller budget trims what is kept at once, the steps undone too.
    t.history().setBudget(600 * 1024);
    EXPECT_EQ(t.history().steps(), 1);
    EXPECT_LE(t.history().size(), t.history().budget());
}

// A file that cannot be written leaves the step as it was, to undo later.
TEST(UndoHistory, AFileThatCannotBeWrittenKeepsItsStep)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &map, sqlite3 *other)> block, unblock;
    };
    const Case cases[] = {
        {"another program holds the write lock",
         [](const QString &, sqlite3 *other) {
             // BEGIN IMMEDIATE takes the write lock on the second connection, so the program's own
             // write cannot start.
             sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
         },
         [](const QString &, sqlite3 *other) { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); }},
        // Neither the file nor a journal beside it can be written.
        {"read-only file and folder",
         [](const QString &map, sqlite3 *) {
             QFile::setPermissions(map, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             // The folder loses write permission so no rollback journal can be created beside the
             // file.
             QFile::setPermissions(QFileInfo(map).path(), QFile::ReadOwner | QFile::ExeOwner);
         },
         [](const QString &map, sqlite3 *) {
             // The folder's permissions come back first, then the file's, so both can be written
             // again.
             QFile::setPermissions(QFileInfo(map).path(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             QFile::setPermissions(map, QFile::ReadOwner | QFile::WriteOwner);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Root is not stopped by file permissions, so this case would not block and is skipped
        // with a note.
        if (::geteuid() == 0 && QByteArray(c.name).startsWith("read-only")) {
            std::printf("(root writes read-only files: \"%s\" not run)\n", c.name);
            continue;
        }
        Undo t;
        // The map gets a folder of its own, so changing the folder's permissions affects no other
        // file.
        QDir().mkpath(t.path(QStringLiteral("maps")));
        const QString map = t.path(QStringLiteral("maps/locked.map"));
        t.makeMap(map, QStringLiteral("L"));
        t.openMap(map);
        const Dump before = dump(map);
        t.prompts.answer(Answer::Yes);
        ASSERT_TRUE(t.channelMap.ClearBank(2));
        t.history().finishStep(QStringLiteral("Clear Current Bank"));
        const Dump after = dump(map);

        sqlite3 *other = nullptr;
        // A second connection of the test's own, used only by the lock case.
        sqlite3_open(QFile::encodeName(map).constData(), &other);
        c.block(map, other);
        t.prompts.clear();
        // The undo must fail while blocked and leave both the file and the step in place.
        EXPECT_FALSE(t.history().undo());
        c.unblock(map, other);
        sqlite3_close(other);
        const QStringList messages = t.prompts.messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Clear Current Bank could not be undone: "))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("\nThe file " + map + " is as it was."))
            << messages[0].toStdString();
        EXPECT_DUMP(after, dump(map));
        EXPECT_EQ(t.history().undoText(), "Undo Clear Current Bank");

        // Once unblocked, the same step undoes and redoes normally.
        ASSERT_TRUE(t.history().undo());
        EXPECT_DUMP(before, dump(map));
        EXPECT_TRUE(t.history().redo());
        EXPECT_DUMP(after, dump(map));
    }
}

// Steps belong to their files: another map open hides the map's steps without
// losing them, and a different file put in place of the map never takes them.
TEST(UndoHistory, StepsOfTwoFilesAreKeptApart)
{
    Undo t;
    const Dump mapBefore = dump(t.map);
    const Dump databaseBefore = dump(t.database);
    ASSERT_TRUE(t.maintenance.RemoveLeadingZeroes());
    t.history().finishStep(QStringLiteral("Remove Leading Zeroes"));
    t.editCell(6, QStringLiteral("Callsign"), QStringLiteral("NEW"));
    t.history().finishStep(QStringLiteral("Edit Channel"));
    const Dump mapAfter = dump(t.map);
    ASSERT_EQ(t.history().undoText(), "Undo Edit Channel");

    const QString other = t.path(QStringLiteral("other.map"));
    t.makeMap(other, QStringLiteral("B"));
    // Opening another map hides Edit Channel; the database step is then the newest step visible.
    t.openMap(other);
    const Dump otherMap = dump(other);
    EXPECT_EQ(t.history().undoText(), "Undo Remove Leading Zeroes");
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(databaseBefore, dump(t.database));
    // With the map's step hidden, no step is left to undo; neither map is touched.
    EXPECT_FALSE(t.history().canUndo());
    EXPECT_DUMP(otherMap, dump(other));
    EXPECT_DUMP(mapAfter, dump(t.map));

    t.openMap(t.map);
    EXPECT_EQ(t.history().undoText(), "Undo Edit Channel");
    // The map's undo and the database's redo are offered together once the map is back.
    EXPECT_EQ(t.history().redoText(), "Redo Remove Leading Zeroes");
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(mapBefore, dump(t.map));
    ASSERT_TRUE(t.history().redo());
    EXPECT_DUMP(mapAfter, dump(t.map));

    // The same name, another file: the steps are not its own.
    const QString copy = t.path(QStringLiteral("copy.map"));
    // The copy has the map's content; once it is renamed into the map's path, it shares both path
    // and content but is another file.
    ASSERT_TRUE(QFile::copy(t.map, copy));
    t.openMap(other);
    ASSERT_TRUE(QFile::remove(t.map));
    ASSERT_TRUE(QFile::rename(copy, t.map));
    t.openMap(t.map);
    // "Undo" with no caption: the history offers none of the map's steps for the replacement file.
    EXPECT_EQ(t.history().undoText(), "Undo");
    EXPECT_DUMP(mapAfter, dump(t.map));
}

// A step of many rows is read back when it is first undone, or when its file
// closes; a step of a few rows at once. Another program's write before a
// command is where the command starts from. A write after a step read back
// later, on any row, refuses it while the file stays open; a step read back
// at once, or when its map closed, still undoes over writes to other rows.
TEST(UndoHistory, AnotherProgramsWritesBeforeAndAfterAStep)
{
    Undo t;
    // Reads one column of a row by Channel straight from the file, apart from the program's
    // connection.
    auto field = [&t](const char *name, int channel) {
        return queryColumn(
                   t.map,
                   QStringLiteral("SELECT %1 FROM DefaultTable WHERE Channel = %2").arg(name).arg(channel))
            .value(0);
    };
    // Writes City on one Channel, standing in for another program's write.
    auto theirs = [&t](int channel, const QString &city) {
        execOnStore(
            t.map,
            QStringLiteral("UPDATE DefaultTable SET City = '%1' WHERE Channel = %2").arg(city).arg(channel));
    };
    // A whole-map clear, a step of many rows.
    auto clearMap = [&t](int to) {
        t.prompts.answer(Answer::Yes);
        ASSERT_TRUE(t.channelMap.ClearEntireMap(to));
        t.history().finishStep(QStringLiteral("Clear Entire Map"));
    };
    const QString refused = QStringLiteral(
        "Clear Entire Map cannot be undone: the file %1 was changed by another program since. Nothing was "
        "changed, and the file's undo history is cleared.");

    // Written before the command, so the command starts from it and undo returns to it.
    theirs(7, QStringLiteral("Before"));
    const Dump before = dump(t.map);
    clearMap(1);
    const Dump cleared = dump(t.map);
    ASSERT_TRUE(t.history().undo());
    EXPECT_DUMP(before, dump(t.map));
    ASSERT_TRUE(t.history().redo());
    EXPECT_DUMP(cleared, dump(t.map));

    // Read back when the map closed, before another program wrote to it.
    clearMap(2);
    const QString other = t.path(QStringLiteral("other.map"));
    t.makeMap(other, QStringLiteral("B"));
    t.openMap(other);
    theirs(201, QStringLiteral("Closed"));
    t.openMap(t.map);
    ASSERT_TRUE(t.history().undo());
    // Channel 5 is Empty again: the undo returns the map to the state left by clearMap(1), not to
    // the original map.
    EXPECT_EQ(field("Frequency", 5), "Empty");
    EXPECT_EQ(field("City", 201), "Closed");

    // A few rows: read at once, checked row by row.
    t.editCell(8, QStringLiteral("Callsign"), QStringLiteral("MINE"));
    t.history().finishStep(QStringLiteral("Edit Channel"));
    theirs(201, QStringLiteral("Again"));
    ASSERT_TRUE(t.history().undo());
    EXPECT_EQ(field("Callsign", 9), "");
    // The step holds one row, checked row by row, so a write to channel 201 does not block it.
    EXPECT_EQ(field("City", 201), "Again");
    // Written back as it was, a row is no step.
    const int steps = t.history().steps();
    // Writing back the value already there must add no step.
    t.editCell(8, QStringLiteral("Callsign"), field("Callsign", 9));
    t.history().finishStep(QStringLiteral("Edit Channel"));
    EXPECT_EQ(t.history().steps(), steps);

    clearMap(2);
    // The map stays open, so this step is read back only at undo, and any outside write refuses
    // it.
    theirs(201, QStringLiteral("After"));
    const Dump afterTheirs = dump(t.map);
    t.prompts.clear();
    EXPECT_FALSE(t.history().undo());
    EXPECT_EQ(t.prompts.messages(), QStringList{refused.arg(t.map)});
    EXPECT_DUMP(afterTheirs, dump(t.map));
    // The refusal clears the map's history, leaving nothing to undo.
    EXPECT_FALSE(t.history().canUndo());
}
