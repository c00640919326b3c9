/*
 * Exercises saving a bank of a channel map to its own .bnk store, loading one back, and copying
 * and pasting a bank within the map open now, all through SavedBanks. The Banks fixture builds an
 * install directory with a template map and two filled maps of 200 channels in 10 banks, so each
 * bank is 20 channels. It shows the first map in the channel map data source. Each test queues its
 * scripted prompt answers before the call that asks them. It then reads records with rows, which
 * turns every field into text so that carried and kept can split what a bank holds from what each
 * map keeps.
 */
#include "store/SavedBanks.h"
#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "store/StationStore.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// Every field of channel i tells where it came from: a frequency of 100 + i
// MHz, texts ending in i, flags and mode from i, and a tag for the map.
void fillMap(const QString &file, int channels, const QString &tag)
{
    // The template is copied first so the table has its columns. Deleting the sqlite_sequence
    // entries resets any AUTOINCREMENT counter, so the new rows are numbered from 1.
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), file);
    // The recursive CTE yields i from 1 to channels. arg fills %1 with the count, then %2 with the
    // tag, and leaves printf's %.4f alone. For i = 41 and tag A this gives Frequency 141.0000,
    // Callsign AC41 and DBA_Name AN41. Priority is -1 since 41 is odd, and Lockout and Delay are 0
    // since 41 divides by neither 3 nor 5. Mode is 1, Spare5 is 41 and Spare6 is 7.
    execOnStore(file, QStringLiteral(
                          "DELETE FROM DefaultTable; DELETE FROM sqlite_sequence; WITH RECURSIVE n(i) AS "
                          "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO DefaultTable "
                          "(Frequency, Callsign, DBA_Name, City, County, State, Latitude, Longitude, "
                          "Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, Spare2, "
                          "Spare3, Spare4, Spare5, Spare6) SELECT printf('%.4f', 100 + i), '%2C' || i, "
                          "'%2N' || i, 'City' || i, 'County' || i, 'S' || i, 'La' || i, 'Lo' || i, 'R' || i, "
                          "'K' || i, -(i % 2), -(i % 3 = 0), -(i % 5 = 0), i % 4, 'T' || i, '%2a' || i, "
                          "'%2b' || i, -1, -1, i, 7 FROM n;")
                          .arg(channels)
                          .arg(tag));
}

// One line per record in channel order: the fields a bank carries, then Channel and the spares.
QString joined(const char *fields)
{
    QStringList parts;
    // Each field is wrapped in ifnull because SQLite's || yields NULL when either side is NULL,
    // which would blank the whole line for a record with one empty field.
    for (const QString &f : QString::fromLatin1(fields).split(u','))
        parts << QStringLiteral("ifnull(%1, '')").arg(f.trimmed());
    // The result is one SQL expression, such as ifnull(Frequency, '') || '|' || ifnull(Callsign,
    // '').
    return parts.join(QStringLiteral(" || '|' || "));
}

QStringList rows(const QString &file, int from, int to)
{
    // Each line reads "carried fields #Channel|Spare1|...|Spare6". The " #" marker is where
    // carried and kept split, and fillMap writes no value containing it. BETWEEN is inclusive, so
    // rows(file, 41, 60) gives 20 lines when those channels exist and fewer when the map is
    // shorter.
    return queryColumn(file, QStringLiteral("SELECT %1 || ' #' || %2 FROM DefaultTable WHERE Channel BETWEEN "
                                            "%3 AND %4 ORDER BY Channel")
                                 .arg(joined("Frequency, Callsign, DBA_Name, City, County, State, Latitude, "
                                             "Longitude, Radio_Stat, Class_Stat, Priority, Lockout, Delay, "
                                             "Mode, PLTone"),
                                      joined("Channel, Spare1, Spare2, Spare3, Spare4, Spare5, Spare6"))
                                 .arg(from)
                                 .arg(to));
}

// The part of a row that a bank carries.
QStringList carried(const QStringList &rows)
{
    QStringList out;
    for (const QString &r : rows)
        out << r.section(QStringLiteral(" #"), 0, 0);
    return out;
}

QStringList kept(const QStringList &rows)
{
    QStringList out;
    // Everything after the marker is kept: the Channel number, then the six spares.
    for (const QString &r : rows)
        out << r.section(QStringLiteral(" #"), 1);
    return out;
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened gives an empty array, so a deleted bank no longer compares
    // equal to bytes read earlier.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// All maps and bank files live in the install subdirectory of the test's own directory, which the
// constructor also makes the program's InstallPath.
struct Banks : TestProgram
{
    QString install = path(QStringLiteral("install/"));
    QString first = install + QStringLiteral("First.map");
    QString second = install + QStringLiteral("Second.map");
    SavedBanks banks{program.stores(),  program.window,    program.profile(), program.preferences(),
                     program.options(), program.prompts(), program.run()};

    Banks()
    {
        QDir().mkpath(install);
        program.preferences().InstallPath = install;
        // A template.map also sits in the install directory, beside the maps that fillMap builds
        // from the same template.
        copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), install + "template.map");
        // 200 channels over 10 banks gives 20 channels per bank. Tab n covers channels 20n + 1 to
        // 20n + 20, so tab 2 is channels 41 to 60.
        program.profile().NumberOfChannels = 200;
        program.profile().NumberOfBanks = 10;
        fillMap(first, 200, QStringLiteral("A"));
        fillMap(second, 200, QStringLiteral("B"));
        show(first);
    }
    void show(const QString &file)
    {
        DataSource &map = program.stores().channelMapSource;
        map.setDatabaseName(file);
        map.setRecordSource(QStringLiteral("DefaultTable"));
        map.Refresh();
        // Clearing the prompt script here means nothing asked while opening a map counts in a
        // test's later checks.
        prompts.clear();
    }
    // The install directory's default map, which counts as no map.
    void showDefault()
    {
        // No Refresh follows, so the source is left with a name but no open record set.
        program.stores().channelMapSource.Close();
        program.stores().channelMapSource.setDatabaseName(install + QStringLiteral("default.map"));
    }
    int position() { return program.stores().channelMapSource.Recordset().AbsolutePosition(); }
    bool save(int bank, const QString &name)
    {
        // The name goes to the input prompt. Answers to any later questions, such as Yes to
        // replace a file, are queued by the caller before save is called.
        program.window.selectedBankTab = bank;
        prompts.answerInput(name);
        return banks.saveBank();
    }
    bool load(int bank, const QString &file)
    {
        // Yes answers the confirmation, and the file then answers the chooser.
        program.window.selectedBankTab = bank;
        prompts.answer(Answer::Yes);
        prompts.answerFile(file);
        return banks.loadBank();
    }
    // The pattern *.bnk* also catches any side file whose name continues past .bnk, so tests can
    // see that none is left behind.
    QStringList bankFiles() { return QDir(install).entryList({"*.bnk*"}, QDir::Files); }
};

} // namespace

TEST(SavedBanks, SavedBankCarriesItsChannelsIntoAnotherMapsBank)
{
    Banks t;
    // Tab 2 is the third bank, channels 41 to 60 of the first map.
    ASSERT_TRUE(t.save(2, "Club"));
    const QString file = t.install + "Club.bnk";
    // Bank 3 of 20 channels: 20 records, the first is channel 41; no Channel or spares written.
    const QStringList saved = rows(file, 1, 100);
    // Asking for channels 1 to 100 shows that the bank file holds exactly the bank's 20 records.
    ASSERT_EQ(saved.size(), 20);
    EXPECT_EQ(carried(saved), carried(rows(t.first, 41, 60)));
    // Channel 41 of map A gives 100 + 41 = 141.0000 and the callsign AC41.
    EXPECT_TRUE(saved[0].startsWith("141.0000|AC41|"));
    // The bank's first record is numbered 1, with empty Spare1 and Spare2 and zeroes after them,
    // not the map's -1, -1, 41 and 7.
    EXPECT_EQ(kept(saved).first(), "1|||0|0|0|0");
    EXPECT_TRUE(t.bankFiles() == QStringList{"Club.bnk"}); // nothing left aside
    EXPECT_EQ(t.prompts.messages(), QStringList{});

    t.show(t.second);
    const QStringList before = rows(t.second, 1, 200);
    // Page 2 is set first, so the check below shows the load moving the window to page 1.
    WindowModelAccess::setCurrentPage(t.program.window, 2);
    ASSERT_TRUE(t.load(0, file));
    const QStringList after = rows(t.second, 1, 200);
    // Channels 1 to 20 take the bank's fields and keep their numbers and spares; the rest stay.
    EXPECT_EQ(carried(after.mid(0, 20)), carried(saved));
    EXPECT_EQ(kept(after.mid(0, 20)), kept(before.mid(0, 20)));
    EXPECT_EQ(after.mid(20), before.mid(20));
    // Position 0 is channel 1, the first channel of the loaded tab 0.
    EXPECT_EQ(t.position(), 0);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);
    EXPECT_FALSE(t.program.stores().importSource.hasRecordset()); // the bank file is closed
    EXPECT_EQ(t.prompts.messageBoxes().front().title, "Load a Saved Bank");
}

TEST(SavedBanks, SaveRefusesBadNamesAndMissingMapsAndCreatesNothing)
{
    const struct
    {
        const char *name;
        bool mapOpen;
        QString message;
    } cases[] = {
        {"", true, "You did not enter a valid name for the bank."},
        {"../Club", true, "You did not enter a valid name for the bank."},
        {"TEMPLATE", true, "You cannot save a banks called template or Default. Try a different name."},
        {"Default", true, "You cannot save a banks called template or Default. Try a different name."},
        {"mydefaults", true, "You cannot save a banks called template or Default. Try a different name."},
        {"Club", false, "You must first create or open a Channel Map"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps one case's files from hiding another's.
        Banks t;
        if (!c.mapOpen)
            t.showDefault();
        // With no map open the refusal comes before the name is asked, so no input is queued.
        if (c.mapOpen)
            t.prompts.answerInput(c.name);
        EXPECT_FALSE(t.banks.saveBank());
        EXPECT_EQ(t.prompts.messages(), QStringList{c.message});
        EXPECT_TRUE(t.bankFiles().isEmpty());
        // The test root is checked too, so a name like ../Club cannot have written a file one
        // level above install.
        EXPECT_TRUE(QDir(t.path("")).entryList({"*.bnk*"}, QDir::Files).isEmpty());
    }
}

TEST(SavedBanks, AnExistingBankIsReplacedOnlyWhenAskedAndOnlyWhole)
{
    Banks t;
    ASSERT_TRUE(t.save(0, "Club"));
    const QString file = t.install + "Club.bnk";
    const QByteArray original = bytesOf(file);
    const QString question = "The bank file Club.bnk already exists. Do you want to replace it?";

    t.prompts.clear();
    // Declining the replace question must leave the file byte for byte.
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(t.save(1, "Club"));
    EXPECT_EQ(t.prompts.messages(), QStringList{question});
    EXPECT_EQ(bytesOf(file), original);

    // A map too short for bank 5 fails half-way: the old bank stays whole.
    fillMap(t.second, 90, "B");
    // With only 90 channels, tab 4 needs channels 81 to 100, so the save runs out after channel
    // 90, partway through the bank.
    t.show(t.second);
    // Yes answers the replace question and No declines the explanation offered with the error.
    t.prompts.answer(Answer::Yes);
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(t.save(4, "Club"));
    EXPECT_EQ(t.prompts.messages(),
              QStringList({question, "Could not save bank. Do you want to know more about this error?"}));
    EXPECT_EQ(t.prompts.messageBoxes().back().title, "Save Bank Error");
    EXPECT_EQ(bytesOf(file), original);
    EXPECT_EQ(t.bankFiles(), QStringList{"Club.bnk"});

    t.show(t.first);
    t.prompts.answer(Answer::Yes);
    // With the full map open, tab 1 replaces the file with channels 21 to 40.
    ASSERT_TRUE(t.save(1, "Club"));
    EXPECT_EQ(carried(rows(file, 1, 100)), carried(rows(t.first, 21, 40)));
}

TEST(SavedBanks, EscStopsASaveLeavingNoHalfBankAndTheMapOnTheBanksFirstChannel)
{
    Banks t;
    ASSERT_TRUE(t.save(0, "Club"));
    const QString file = t.install + "Club.bnk";
    const QByteArray original = bytesOf(file);
    // Position 3 lies away from any bank start, so the position check below shows where Esc leaves
    // the cursor.
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(3);
    t.prompts.answer(Answer::Yes);
    // EscPressed is set once five more event pumps have run, so Esc is seen partway through the
    // save.
    t.prompts.setFlagAtEvents(t.prompts.count(Kind::Events) + 5, &t.program.run().EscPressed);
    EXPECT_FALSE(t.save(1, "Club"));
    EXPECT_EQ(bytesOf(file), original);
    // Tab 1 begins at channel 21, which is record position 20.
    EXPECT_EQ(t.position(), 20);
    EXPECT_EQ(t.prompts.count(Kind::Beep), 2); // the first save's and the Esc's
    EXPECT_EQ(t.bankFiles(), QStringList{"Club.bnk"});

    // The second Esc stops a save under a new name, which must leave no Fresh.bnk.
    t.prompts.setFlagAtEvents(t.prompts.count(Kind::Events) + 5, &t.program.run().EscPressed);
    EXPECT_FALSE(t.save(2, "Fresh"));
    EXPECT_EQ(t.bankFiles(), QStringList{"Club.bnk"});
}

TEST(SavedBanks, LoadRefusesWhatIsNoBankAndLeavesTheMapAlone)
{
    Banks t;
    // Three files carry the .bnk extension without being banks: plain text, a store whose
    // DefaultTable has other columns, and a store with no DefaultTable.
    const QString notSqlite = t.install + "notes.bnk";
    {
        QFile f(notSqlite);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, not a store\n");
    }
    const QString otherLayout = t.install + "other.bnk";
    execOnStore(otherLayout, "CREATE TABLE DefaultTable (Name TEXT, Value INTEGER); "
                             "INSERT INTO DefaultTable VALUES ('x', 1);");
    const QString noTable = t.install + "empty.bnk";
    execOnStore(noTable, "CREATE TABLE Other (Name TEXT);");
    const QString invalid = "Could not load bank. It may not be a valid bank database. Do you want to know "
                            "more about this error?";
    const struct
    {
        const char *name;
        Answer confirm;
        QString file;
        QStringList messages;
    } cases[] = {
        {"declined", Answer::No, {}, {}},
        {"chooser cancelled", Answer::Yes, "", {}},
        {"reserved", Answer::Yes, t.install + "Template.bnk", {"You cannot load this file as a bank."}},
        {"map file",
         Answer::Yes,
         t.second,
         {"This is not a valid bank database. Bank databases will have \".bnk\" extensions."}},
        {"not a store", Answer::Yes, notSqlite, {invalid}},
        {"other layout", Answer::Yes, otherLayout, {invalid}},
        {"no channel table", Answer::Yes, noTable, {invalid}},
    };
    const QStringList before = rows(t.first, 1, 200);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        t.prompts.clear();
        t.prompts.answer(c.confirm);
        if (c.confirm == Answer::Yes)
            t.prompts.answerFile(c.file);
        // Only the invalid-database error offers an explanation, and No declines it.
        if (c.messages.value(0) == invalid)
            t.prompts.answer(Answer::No);
        EXPECT_FALSE(t.banks.loadBank());
        // The first message is the load confirmation, so only what follows it is compared.
        EXPECT_EQ(t.prompts.messages().mid(1), c.messages);
        // Every queued answer was consumed, so the chooser ran in each case that scripted a file.
        EXPECT_TRUE(t.prompts.allAnswersUsed());
        EXPECT_FALSE(t.program.stores().importSource.hasRecordset());
    }
    // After all seven refusals, every record of the first map is unchanged.
    EXPECT_EQ(rows(t.first, 1, 200), before);
}

TEST(SavedBanks, ShortBankLoadsWhatItHasThenFails)
{
    Banks t;
    const QString shortBank = t.install + "Short.bnk";
    // This is a 12-record store in the bank layout, shorter than a 20-channel bank.
    fillMap(shortBank, 12, "S");
    const QStringList before = rows(t.first, 1, 200);
    // Tab 1 covers channels 21 to 40.
    t.program.window.selectedBankTab = 1;
    t.prompts.answer(Answer::Yes);
    t.prompts.answerFile(shortBank);
    t.prompts.answer(Answer::No); // no explanation
    EXPECT_FALSE(t.banks.loadBank());
    EXPECT_EQ(t.prompts.messages().last(), "Could not load bank. Do you want to know more about this error?");
    EXPECT_EQ(t.prompts.messageBoxes().back().title, "Load Bank Error");
    const QStringList after = rows(t.first, 1, 200);
    // Index 20 is channel 21. Channels 21 to 32 took the short bank's fields before the load
    // failed, while channels 1 to 20 and 33 onward are unchanged.
    EXPECT_EQ(carried(after.mid(20, 12)), carried(rows(shortBank, 1, 12)));
    EXPECT_EQ(after.mid(32), before.mid(32));
    EXPECT_EQ(after.mid(0, 20), before.mid(0, 20));
    EXPECT_FALSE(t.program.stores().importSource.hasRecordset());

    // Without a map open nothing is loaded at all.
    t.showDefault();
    t.prompts.answer(Answer::Yes);
    t.prompts.answerFile(t.install + "Short.bnk");
    EXPECT_FALSE(t.banks.loadBank());
    EXPECT_EQ(t.prompts.messages().last(), "You must first create or open a Channel Map");
    EXPECT_EQ(t.prompts.messageBoxes().back().title, "Load Channel Bank");
}

TEST(SavedBanks, PasteTakesTheCopiedBankFromTheMapOpenNowWhateverItsSize)
{
    Banks t;
    // No bank has been copied yet in this fixture.
    EXPECT_FALSE(t.banks.pasteBank());
    EXPECT_EQ(t.prompts.messages(), QStringList{"You must first copy a bank to the clipboard."});
    EXPECT_EQ(t.prompts.messageBoxes().back().title, "Paste Bank");

    // 150 channels per bank: more than a buffer of 101 entries would hold.
    t.program.profile().NumberOfChannels = 300;
    t.program.profile().NumberOfBanks = 2;
    fillMap(t.first, 300, "A");
    fillMap(t.second, 300, "B");
    t.show(t.first);
    t.program.window.selectedBankTab = 0;
    ASSERT_TRUE(t.banks.copyBank());
    // CopiedBank keeps only a bank index, so the paste below reads bank 0 of whichever map is open
    // then, here the second map.
    EXPECT_EQ(t.program.stores().CopiedBank, 0);

    t.show(t.second);
    const QStringList before = rows(t.second, 1, 300);
    t.program.window.selectedBankTab = 1;
    ASSERT_TRUE(t.banks.pasteBank());
    const QStringList after = rows(t.second, 1, 300);
    // Bank 0 of the target map is untouched.
    EXPECT_EQ(after.mid(0, 150), before.mid(0, 150));
    // Every field but Channel comes from the second map's first bank.
    for (int i = 0; i < 150; ++i) {
        // Record 150 + i, channel 151 + i, takes the fields and spares of channel i + 1. Only its
        // Channel number stays its own.
        EXPECT_EQ(carried({after[150 + i]}), carried({before[i]}));
        EXPECT_EQ(kept({after[150 + i]})[0].section('|', 1), kept({before[i]})[0].section('|', 1));
        EXPECT_EQ(kept({after[150 + i]})[0].section('|', 0, 0), QString::number(151 + i));
    }
    // Position 150 is channel 151, the first channel of the pasted bank.
    EXPECT_EQ(t.position(), 150);
    EXPECT_EQ(t.prompts.count(Kind::Beep), 1);

    // A bank pasted onto itself stays as it was.
    t.program.window.selectedBankTab = 0;
    // The copied bank 0 is pasted onto tab 0, which is bank 0 itself.
    ASSERT_TRUE(t.banks.pasteBank());
    EXPECT_EQ(rows(t.second, 1, 300), after);
}
