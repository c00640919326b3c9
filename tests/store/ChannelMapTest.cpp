/*
 * Tests ChannelMap's create, open, clear and set-default commands on a program started in a fresh
 * install directory. Started runs StartUp and builds a ChannelMap over the program's stores,
 * window, profile, preferences, options, prompts and run state. Scripted answers are queued with
 * answerInput, answer and answerFile before a command runs, and they are consumed in order. The
 * helpers read map files directly through sqlite3: states() reduces each record to one letter, so
 * a whole map compares against strings joined from run(). makeMap fills a copy of the template
 * with identical, fully set records. Tests then check the file contents, the map the channel map
 * source names, the window's page, bank tab and caption, and the prompts shown.
 */
#include "store/ChannelMap.h"
#include "app/StartUp.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "profile/UnwritableSettings.h"
#include "store/StationStore.h"
#include "support/FailingDisk.h"
#include "support/InstallFixture.h"
#include "support/Shown.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Answer = UserPrompts::Answer;
using Buttons = UserPrompts::Buttons;
using Icon = UserPrompts::Icon;
using Kind = ScriptedPrompts::Kind;

// The program as the user finds it after start-up in a fresh install
// directory: PRO2032, 200 channels in 10 banks, the default map shown.
struct Started : InstallFixture
{
    // Set by the constructor from StartUp's result; every test asserts it before relying on the
    // default map being shown.
    bool started = false;
    // Declared after started and built from the program's parts before the constructor body runs
    // StartUp, so the ChannelMap is made against the program before start-up.
    ChannelMap channelMap{program.stores(),  program.window,    program.profile(), program.preferences(),
                          program.options(), program.prompts(), program.run()};

    Started()
    {
        started = StartUp(program).run();
        // Start-up prompts are dropped so each test sees only the prompts of the command it runs.
        prompts.clear();
    }

    DataSource &map() { return program.stores().channelMapSource; }
    int position() { return map().Recordset().AbsolutePosition(); }
    void setProfile(int channels, int banks)
    {
        // Narrowed to the profile's 16-bit fields; the clear-walk cases change these after opening
        // a map to try other bank sizes.
        program.profile().NumberOfChannels = std::int16_t(channels);
        program.profile().NumberOfBanks = std::int16_t(banks);
    }
    bool open(const QString &file)
    {
        // The file chooser's answer is queued first because openMap asks for it; an empty name
        // makes openMap return false without any message, as the refusal cases check.
        prompts.answerFile(file);
        return channelMap.openMap();
    }
};

QString query(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    // Opened read-only and apart from the program's own connection, so reading cannot change the
    // map under test.
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    QString out;
    // The first column of every row is appended with no separator, so a query that yields one
    // value reads as that value. If the statement cannot be prepared, SQLite's error text is
    // returned instead, which fails any comparison visibly.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    else
        out = QString::fromUtf8(sqlite3_errmsg(db));
    // sqlite3_finalize accepts a null statement, so this also runs after a failed prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// One letter per record in channel order: E or S for a blank "Empty" or "Skip"
// channel with every field as a cleared channel has it, f for a record as
// makeMap stored it, ? for anything else.
std::string states(const QString &file)
{
    // A cleared channel has Lockout -1 and every other field blank or zero. Only makeMap's records
    // have Spare6 7, so a record that is partly cleared or otherwise changed reads ?.
    return query(file,
                 "SELECT CASE WHEN Frequency IN ('Empty', 'Skip') AND Callsign = '' AND DBA_Name = '' "
                 "AND City = '' AND County = '' AND State = '' AND Latitude = '' AND Longitude = '' "
                 "AND Radio_Stat = '' AND Class_Stat = '' AND Priority = 0 AND Lockout = -1 AND Delay = 0 "
                 "AND Mode = 0 AND PLTone = '' AND Spare1 = '' AND Spare2 = '' AND Spare3 = 0 "
                 "AND Spare4 = 0 AND Spare5 = 0 AND Spare6 = 0 THEN substr(Frequency, 1, 1) "
                 "WHEN Frequency = '155.0000' AND Spare6 = 7 THEN 'f' ELSE '?' END "
                 "FROM DefaultTable ORDER BY Channel")
        .toStdString();
}

// A map of `records` records, each a stored station with every field set.
QString makeMap(const QString &file, int records)
{
    // The template's table is copied and then emptied; clearing sqlite_sequence restarts the
    // automatic numbering, so the records written next are numbered from 1.
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), file);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    // The recursive WITH counts from 1 to records and inserts one identical row per step:
    // 155.0000, Priority -1, Lockout 0, Delay -1, Mode 2 and Spare6 7, which states() reads as f.
    const QString sql =
        QStringLiteral(
            "DELETE FROM DefaultTable; DELETE FROM sqlite_sequence; WITH RECURSIVE n(i) AS (SELECT 1 "
            "UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO DefaultTable (Frequency, Callsign, "
            "DBA_Name, City, County, State, "
            "Latitude, Longitude, Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, "
            "Spare2, Spare3, Spare4, Spare5, Spare6) SELECT '155.0000', 'KA1', 'Name', 'City', 'County', "
            "'ST', '40N', '75W', 'PP', 'FB', -1, 0, -1, 2, '100.0', 'a', 'b', -1, -1, 7, 7 FROM n;")
            .arg(records);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

std::string run(char state, int count)
{
    // For example run('f', 3) is fff; expected maps are built by joining such runs.
    return std::string(size_t(count), state);
}

} // namespace

TEST(ChannelMap, CreateMakesABlankLockedOutChannelForEachChannel)
{
    Started t;
    ASSERT_TRUE(t.started);
    // A bank tab and page away from the start, so the test can see createMap return to tab 0 and
    // page 1.
    t.program.window.selectedBankTab = 3;
    WindowModelAccess::setCurrentPage(t.program.window, 2);
    t.prompts.answerInput("Club Scanner");
    // No declines the offer of additional empty maps.
    t.prompts.answer(Answer::No);
    ASSERT_TRUE(t.channelMap.createMap());

    const QString file = t.install + "Club Scanner.map";
    // 201 records: the template's own record plus one for each channel of the 200-channel profile,
    // all Empty and locked out.
    EXPECT_EQ(states(file), run('E', 201)); // the template's record and 200 more
    EXPECT_EQ(query(file, "SELECT group_concat(Channel) = group_concat(rowid) AND min(Channel) = 1 AND "
                          "max(Channel) = 201 FROM DefaultTable"),
              "1");

    const auto &calls = t.prompts.calls();
    EXPECT_EQ(calls[0].message.text, "Enter a name for the new channel map");
    EXPECT_EQ(calls[0].message.title, "Create New Channel Map");
    std::vector<ScriptedPrompts::Call> progress;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(progress),
                 [](const auto &c) { return c.kind == Kind::Progress; });
    // Two hundred progress updates, one per created record, and one closing call with an empty
    // title.
    ASSERT_EQ(progress.size(), 201u);
    EXPECT_EQ(progress[0].message.title, "Creating New Channel Map");
    EXPECT_EQ(progress[0].filter, "Created 1 Records of 200.");
    EXPECT_EQ(progress[199].filter, "Created 200 Records of 200.");
    EXPECT_EQ(progress[200].message.title, ""); // closed
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "An empty channel map has been created. Do you want to quickly create additional empty "
              "channel maps at this time?");
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[0].icon, Icon::Question);

    EXPECT_EQ(t.map().DatabaseName(), file);
    EXPECT_EQ(t.map().RecordSource(), "DefaultTable");
    EXPECT_EQ(t.position(), 0);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_EQ(t.program.window.selectedBankTab, 0);
    EXPECT_TRUE(t.program.window.channelGridEditable);
    // With 200 channels in 10 banks, bank 1 covers channels 1 to 20.
    EXPECT_EQ(t.program.window.channelGridCaption, "Bank 1 of " + file + " (Channels 1 - 20)");
}

// A name is a file name in the data directory: it can neither lead out of it
// nor reach a reserved file, and a refused name writes nothing anywhere.
TEST(ChannelMap, CreateRefusesNamesThatAreNoPlainNewFileName)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Snapshot of every file under the test root, compared at the end to show that refused names
    // wrote nothing.
    const auto files = filesUnder(t.path(""));
    const QString shown = t.map().DatabaseName();
    const QString invalid = "You did not enter a valid name for the new channel map.";
    const QString reserved =
        "You cannot create a Channel Map called template or Default. Try a different name.";
    // Reserved names are refused whatever their case, and names with a folder part, a lone dot or
    // a NUL are refused as invalid.
    const std::pair<QString, QString> cases[] = {
        {"", invalid},
        {"TEMPLATE", reserved},
        {"Default", reserved},
        {"./default", invalid},  // would empty the map start-up needs
        {"./template", invalid}, // would give every later map 200 more channels
        {"../outside", invalid},
        {"no such folder/club", invalid},
        {".", invalid},
        {"default.map" + QString(QChar(0)), invalid}, // the system would stop reading at the NUL
    };
    for (const auto &[name, message] : cases) {
        t.prompts.clear();
        t.prompts.answerInput(name);
        EXPECT_FALSE(t.channelMap.createMap());
        EXPECT_EQ(t.prompts.messages(), QStringList{message}) << name.toStdString();
    }
    // Nor as the name of an additional map.
    t.prompts.clear();
    // The first name is valid and its map is made, so createMap returns true even though the
    // additional name ../club is then refused with the invalid-name message.
    t.prompts.answerInput("club");
    t.prompts.answer(Answer::Yes);
    t.prompts.answerInput("../club");
    EXPECT_TRUE(t.channelMap.createMap());
    EXPECT_EQ(t.prompts.messages().last(), invalid);
    EXPECT_TRUE(t.prompts.allAnswersUsed());
    EXPECT_FALSE(QFile::exists(t.path("club.map")));
    // The valid map is removed so the snapshot comparison covers only what the refused names might
    // have written.
    QFile::remove(t.install + "club.map");
    EXPECT_EQ(filesUnder(t.path("")), files);
    // After the refused additional name, the shown map is the one from before rather than the new
    // map.
    EXPECT_EQ(t.map().DatabaseName(), shown);
}

TEST(ChannelMap, AdditionalMapsAreCopiesOfTheFirst)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Names for three maps, with Yes after the first two and No after the last to end the offer.
    t.prompts.answerInput("first");
    t.prompts.answer(Answer::Yes);
    t.prompts.answerInput("Second");
    t.prompts.answer(Answer::Yes);
    t.prompts.answerInput("third");
    t.prompts.answer(Answer::No);
    ASSERT_TRUE(t.channelMap.createMap());
    EXPECT_TRUE(t.prompts.allAnswersUsed());
    // All 201 progress calls come from filling the first map; the later maps are byte-for-byte
    // copies, as the comparisons below check.
    EXPECT_EQ(t.prompts.count(Kind::Progress), 201); // only the first is filled record by record

    auto bytes = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray first = bytes(t.install + "first.map");
    EXPECT_EQ(states(t.install + "first.map"), run('E', 201));
    EXPECT_EQ(bytes(t.install + "Second.map"), first);
    EXPECT_EQ(bytes(t.install + "third.map"), first);
    // The first of the new maps is the one shown, and it is editable.
    EXPECT_EQ(t.map().DatabaseName(), t.install + "first.map");
    EXPECT_TRUE(t.program.window.channelGridEditable);
}

TEST(ChannelMap, NoNameForAnAdditionalMapLeavesTheDefaultMapShown)
{
    Started t;
    ASSERT_TRUE(t.started);
    t.prompts.answerInput("first");
    t.prompts.answer(Answer::Yes);
    t.prompts.answerInput("");
    // createMap still returns true because the first map was made, but a blank additional name
    // leaves the default map shown and the grid not editable.
    EXPECT_TRUE(t.channelMap.createMap());
    EXPECT_EQ(t.prompts.messages().last(), "You did not enter a valid name for the new channel map.");
    EXPECT_EQ(t.map().DatabaseName(), t.install + "default.map");
    EXPECT_FALSE(t.program.window.channelGridEditable);
    EXPECT_EQ(t.program.window.channelGridCaption,
              "Bank 1 of " + t.install + "default.map (Channels 1 - 20)");
    EXPECT_EQ(states(t.install + "first.map"), run('E', 201));
}

TEST(ChannelMap, CreationErrorsAreToldByTheirNumber)
{
    {
        Started t;
        ASSERT_TRUE(t.started);
        // Without the template, createMap names the missing file and the install directory and
        // keeps the default map shown.
        QFile::remove(t.install + "template.map");
        t.prompts.answerInput("club");
        EXPECT_FALSE(t.channelMap.createMap());
        EXPECT_EQ(t.prompts.messages(), QStringList{"The file \"template.map\" could not be found in the " +
                                                    t.install + " directory."});
        EXPECT_EQ(t.map().DatabaseName(), t.install + "default.map");
    }
    {
        // The data directory went away after start-up: the path is what is missing.
        Started t;
        ASSERT_TRUE(t.started);
        // Renaming the install directory after start-up makes its path the missing part.
        ASSERT_TRUE(QDir().rename(t.install, t.path("moved")));
        t.prompts.answerInput("club");
        EXPECT_FALSE(t.channelMap.createMap());
        ASSERT_EQ(t.prompts.messages().size(), 1);
        EXPECT_TRUE(t.prompts.messages()[0].startsWith(
            "An error occurred while trying to create a Channel Map. Path not found"))
            << t.prompts.messages()[0].toStdString();
        EXPECT_EQ(t.map().DatabaseName(), t.install + "default.map");
    }
    {
        // The copy of the template fits, its channels do not.
        Started t;
        ASSERT_TRUE(t.started);
        FailingDisk full(t.install + "club.map");
        full.failFrom(1);
        t.prompts.answerInput("club");
        EXPECT_FALSE(t.channelMap.createMap());
        // The failure is reported as a full disk, and the last progress call, found by searching
        // from the end, has the empty title that closes the progress window.
        EXPECT_EQ(t.prompts.messages(), QStringList{"The disk is full."});
        const auto &calls = t.prompts.calls();
        const auto progress = std::find_if(calls.rbegin(), calls.rend(),
                                           [](const auto &c) { return c.kind == Kind::Progress; });
        ASSERT_NE(progress, calls.rend());
        EXPECT_EQ(progress->message.title, ""); // the progress window is closed
    }
}

TEST(ChannelMap, OpenRefusalsLeaveTheMapShown)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Both files are real maps, so only their names decide the refusal: MyDefaults.map merely
    // contains Default, and club.txt lacks the .map extension.
    const QString reserved = makeMap(t.path("MyDefaults.map"), 5);
    const QString text = makeMap(t.path("club.txt"), 5);
    const QString shown = t.map().DatabaseName();
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {reserved,
         {"You cannot open the template or Default Channel Maps. These are reserved for internal use."}},
        {t.install + "Template.map",
         {"You cannot open the template or Default Channel Maps. These are reserved for internal use."}},
        {text, {"This is not a Channel Map file. Channel Map files will have \".map\" extensions."}},
    };
    for (const auto &[file, messages] : cases) {
        t.prompts.clear();
        EXPECT_FALSE(t.open(file));
        EXPECT_EQ(t.prompts.messages(), messages) << file.toStdString();
        EXPECT_EQ(t.map().DatabaseName(), shown);
    }
    // The default map is still shown after every refusal, so the grid stays read-only.
    EXPECT_FALSE(t.program.window.channelGridEditable);

    // Only the file's own name counts: a home or folder named so opens.
    QDir().mkpath(t.path("Default Maps"));
    const QString inFolder = makeMap(t.path("Default Maps/club.map"), 5);
    t.prompts.clear();
    EXPECT_TRUE(t.open(inFolder));
    EXPECT_EQ(t.map().DatabaseName(), inFolder);
    EXPECT_TRUE(t.program.window.channelGridEditable);
}

TEST(ChannelMap, OpenShowsTheMapsFirstBank)
{
    Started t;
    ASSERT_TRUE(t.started);
    // An upper-case .MAP extension is accepted.
    const QString file = makeMap(t.path("Club.MAP"), 201);
    // A map opened from bank tab 4 still comes up at position 0, tab 0 and page 1.
    t.program.window.selectBankTab(4);
    ASSERT_TRUE(t.open(file));
    EXPECT_EQ(t.map().DatabaseName(), file);
    EXPECT_EQ(t.position(), 0);
    EXPECT_EQ(t.program.window.selectedBankTab, 0);
    EXPECT_EQ(t.program.window.currentPage(), 1);
    EXPECT_TRUE(t.program.window.channelGridEditable);
    EXPECT_EQ(t.program.window.channelGridCaption, "Bank 1 of " + file + " (Channels 1 - 20)");

    // A file that is no map: the question, and the map stays.
    const QString broken = t.path("broken.map");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a map");
    f.close();
    t.prompts.clear();
    // No declines the offer to explain the error; the refused open leaves the previous map and its
    // 201 records in place.
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(t.open(broken));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"An error occurred while trying to open this database. Do you want "
                          "to know more about this error?"});
    EXPECT_EQ(t.map().DatabaseName(), file);
    EXPECT_EQ(t.map().Recordset().RecordCount(), 201);
}

TEST(ChannelMap, ClearsNeedAUserMap)
{
    Started t;
    ASSERT_TRUE(t.started);
    // Each clear command with its title; with only the default map shown, each refuses with one OK
    // box and writes nothing.
    const std::pair<bool (ChannelMap::*)(int), const char *> cases[] = {
        {&ChannelMap::ClearBank, "Clear Channel Bank"},
        {&ChannelMap::ClearMap2End, "Clear To End Of Map"},
        {&ChannelMap::ClearEntireMap, "Clear Entire Map"},
    };
    for (const auto &[command, title] : cases) {
        t.prompts.clear();
        EXPECT_FALSE((t.channelMap.*command)(1));
        const auto boxes = t.prompts.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << title;
        EXPECT_EQ(boxes[0].text, "You must first create or open a Channel Map");
        EXPECT_EQ(boxes[0].title, title);
        EXPECT_EQ(boxes[0].icon, Icon::Exclamation);
        EXPECT_EQ(boxes[0].buttons, Buttons::Ok);
    }
    // The default map keeps its 201 Empty records.
    EXPECT_EQ(states(t.install + "default.map"), run('E', 201));
}

TEST(ChannelMap, ClearsAskFirstAndNoChangesNothing)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeMap(t.path("club.map"), 201);
    ASSERT_TRUE(t.open(file));
    struct Case
    {
        bool (ChannelMap::*command)(int);
        const char *title, *question;
    };
    // Each clear asks a system-modal Yes/No question with default button 1; answering No returns
    // false and leaves all 201 records as makeMap stored them.
    const Case cases[] = {
        {&ChannelMap::ClearBank, "About to Clear Bank!!!",
         "This operation will clear all of the records in the currently selected bank. Do you really want to "
         "do "
         "this?"},
        {&ChannelMap::ClearMap2End, "About to Clear Bank!!!",
         "This operation will clear all of the records in the currently selected bank beginning with the "
         "selected "
         "record. Do you really want to do this?"},
        {&ChannelMap::ClearEntireMap, "About to Clear Channel Map!!!",
         "This operation will clear the entire Channel Map. Do you really want to do this?"},
    };
    for (const Case &c : cases) {
        t.prompts.clear();
        t.prompts.answer(Answer::No);
        EXPECT_FALSE((t.channelMap.*c.command)(2));
        const auto boxes = t.prompts.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.question);
        EXPECT_EQ(boxes[0].title, c.title);
        EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
        EXPECT_EQ(boxes[0].icon, Icon::Question);
        EXPECT_EQ(boxes[0].defaultButton, 1);
        EXPECT_TRUE(boxes[0].systemModal);
    }
    EXPECT_EQ(states(file), run('f', 201));
}

TEST(ChannelMap, ClearChannelBlanksTheCurrentRecordOnly)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeMap(t.path("club.map"), 10);
    ASSERT_TRUE(t.open(file));
    // The states string shows code 1 clearing to Empty and codes 2 and 7 clearing to Skip, at
    // positions 2, 4 and 6. The recordset stays where it was, and no record is removed or
    // renumbered.
    const std::pair<int, int> cases[] = {{2, 1}, {4, 2}, {6, 7}}; // position, code
    for (const auto &[position, code] : cases) {
        t.map().Recordset().setAbsolutePosition(position);
        t.channelMap.ClearChannel(code);
        EXPECT_EQ(t.position(), position);
    }
    EXPECT_EQ(states(file), "ffEfSfSfff");
    EXPECT_EQ(query(file, "SELECT group_concat(Channel) FROM DefaultTable"), "1,2,3,4,5,6,7,8,9,10");
}

// Each walk clears from its start to the bank's last channel and beeps once.
TEST(ChannelMap, ClearWalksStopAtTheBanksLastChannel)
{
    enum Command { Bank, ToEnd };
    struct Case
    {
        // Each case gives the map's channel and bank counts, the bank tab and how many times
        // NextRows turns the page. It also gives the command and a start position, or -1 to leave
        // the recordset where the bank selection put it. Last come the first and last positions
        // expected to become Skip and the page the walk ends on.
        int channels, banks, tab, nexts;
        Command command;
        int start, first, last, endPage;
    };
    const Case cases[] = {
        {200, 10, 2, 0, Bank, -1, 40, 59, 1},
        {200, 10, 0, 0, ToEnd, 19, 19, 19, 1}, // started on the bank's last channel
        {200, 10, 0, 0, ToEnd, 7, 7, 19, 1},
        {50, 3, 0, 0, Bank, -1, 0, 16, 1},  // 16.67 per bank: the last position below 16.67
        {50, 3, 1, 0, Bank, -1, 17, 33, 1}, // from 16.67 rounded to below 33.33
        {50, 3, 2, 0, Bank, -1, 33, 49, 1},
        {500, 10, 1, 1, Bank, -1, 50, 99, 3}, // turns the pages of the bank, from its first
        {500, 10, 1, 1, ToEnd, 75, 75, 99, 3},
        {250, 10, 2, 0, Bank, -1, 50, 74, 2},
    };
    for (const Case &c : cases) {
        Started t;
        ASSERT_TRUE(t.started);
        // One record more than channels, as a created map has, so the last record lies outside
        // every bank.
        const QString file = makeMap(t.path("club.map"), c.channels + 1);
        ASSERT_TRUE(t.open(file));
        // The profile is changed after opening, so the walk uses the case's channel and bank
        // counts rather than those from start-up.
        t.setProfile(c.channels, c.banks);
        t.program.window.selectBankTab(c.tab);
        for (int i = 0; i < c.nexts; ++i)
            t.program.window.NextRows();
        if (c.start >= 0)
            t.map().Recordset().setAbsolutePosition(c.start);
        t.prompts.clear();
        t.prompts.answer(Answer::Yes);
        const bool done = c.command == Bank ? t.channelMap.ClearBank(2) : t.channelMap.ClearMap2End(2);
        const std::string label = std::to_string(c.channels) + "/" + std::to_string(c.banks) + " tab " +
                                  std::to_string(c.tab) + " from " + std::to_string(c.start);
        EXPECT_TRUE(done) << label;
        // For 200 channels on tab 2 this is 40 f, then 20 S for positions 40 to 59, then 141 f,
        // which makes 201 records.
        EXPECT_EQ(states(file),
                  run('f', c.first) + run('S', c.last - c.first + 1) + run('f', c.channels - c.last))
            << label;
        EXPECT_EQ(t.prompts.count(Kind::Beep), 1) << label;
        EXPECT_EQ(t.prompts.messages().size(), 1) << label; // only the confirmation
        // The walk ends on the last cleared record. The end pages fit 20 rows a page: the
        // 50-channel bank of 50..99 ends on page 3, and the 25-channel bank of 50..74 ends on page
        // 2.
        EXPECT_EQ(t.position(), c.last) << label;
        EXPECT_EQ(t.program.window.currentPage(), c.endPage) << label;
    }
}

TEST(ChannelMap, ClearEntireMapClearsEveryBankAndBeepsForEach)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeMap(t.path("club.map"), 201);
    ASSERT_TRUE(t.open(file));
    t.prompts.clear();
    t.prompts.answer(Answer::Yes);
    // Code 1 clears to Empty; each of the 10 banks beeps once, and the walk ends on tab 9, the
    // last bank.
    EXPECT_TRUE(t.channelMap.ClearEntireMap(1));
    EXPECT_EQ(states(file), run('E', 200) + "f"); // the record behind the last channel is never used
    EXPECT_EQ(t.prompts.count(Kind::Beep), 10);
    EXPECT_EQ(t.program.window.selectedBankTab, 9);
    EXPECT_EQ(t.prompts.messages().size(), 1);
}

TEST(ChannelMap, ClearEntireMapOfAShortMapStopsWithTheClearError)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeMap(t.path("club.map"), 101); // made for 100 channels
    ASSERT_TRUE(t.open(file));
    t.prompts.clear();
    t.prompts.answer(Answer::Yes);
    // The first Yes confirms the clear and the second accepts the offer to explain the error.
    t.prompts.answer(Answer::Yes);
    EXPECT_FALSE(t.channelMap.ClearEntireMap(2));
    EXPECT_EQ(states(file), run('S', 101)); // cleared before the failure: they stay cleared
    // Five beeps for the five full banks of 20. The sixth bank runs out of records after position
    // 100, and the clear fails there with the Clear Error box.
    EXPECT_EQ(t.prompts.count(Kind::Beep), 5);
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    expectBox(boxes[1],
              {"An error occurred while trying to clear the map. Do you want to know more about this error?",
               "Clear Error", Buttons::YesNo, Icon::Critical});
    ASSERT_EQ(t.prompts.count(Kind::Explain), 1);
    // The explanation is asked for the error number that the last prompt call carries.
    EXPECT_EQ(t.prompts.calls().back().number, 3021);
}

TEST(ChannelMap, DefaultMapIsTheOneOpenedAtTheNextStart)
{
    Started t;
    ASSERT_TRUE(t.started);
    const QString file = makeMap(t.path("Club.map"), 201);
    ASSERT_TRUE(t.open(file));
    // setDefaultMap saves through the profile writer and records the map's full path and table
    // name among the start-up settings.
    ASSERT_TRUE(t.channelMap.setDefaultMap(profileSaver(t.program)));
    EXPECT_EQ(t.program.startupSetting("DefaultChannelMap", ""), file);
    EXPECT_EQ(t.program.startupSetting("DefaultChannelMapTableName", ""), "DefaultTable");

    // A second program given the same install path reads those settings at start-up and opens the
    // map without any message.
    TestProgram next;
    next.program.saveStartupSetting("InstallPath", t.install);
    ASSERT_TRUE(StartUp(next.program).run());
    EXPECT_EQ(next.program.stores().channelMapSource.DatabaseName(), file);
    EXPECT_TRUE(next.prompts.messages().isEmpty()) << next.prompts.messages().join('\n').toStdString();
}

// A default that cannot be written changes nothing: the settings keep naming
// what the profile names, and a settings file that cannot be written is told.
TEST(ChannelMap, DefaultMapThatCannotBeSavedLeavesSettingsAndProfile)
{
    Started t;
    ASSERT_TRUE(t.started);
    ASSERT_TRUE(t.open(makeMap(t.path("Club.map"), 201)));
    // The profile file's bytes, compared after each refused save to show the file was not
    // rewritten.
    QFile profile(t.install + "PRO2032.dat");
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    const QByteArray before = profile.readAll();
    profile.close();
    // What start-up stored from the profile.
    const QString defaultMap = t.program.startupSetting("DefaultChannelMap", "unset");
    // Start-up stored the profile's map by file name only.
    ASSERT_EQ(defaultMap, "default.map");
    const auto settingsAsBefore = [&] {
        EXPECT_EQ(t.program.startupSetting("DefaultChannelMap", "unset"), defaultMap);
        EXPECT_EQ(t.program.startupSetting("DefaultChannelMapTableName", "unset"), "DefaultTable");
    };

    // A sequence step that names no key stops the profile writer.
    ASSERT_TRUE(t.program.keySetup.load(t.program));
    t.program.keySetup.scanSequence << "LIMT";
    t.prompts.clear();
    EXPECT_FALSE(t.channelMap.setDefaultMap(profileSaver(t.program)));
    EXPECT_EQ(t.prompts.messages().last(),
              "There is an illegal entry in the configuration. The file was not saved.");
    settingsAsBefore();
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll(), before);
    profile.close();

    // With the bad step removed, the only failure left is the settings file that cannot be
    // written.
    t.program.keySetup.scanSequence.removeLast();
    const QString settingsFile = t.path("config/Dialoom.ini");
    const auto settings = filesUnder(t.path("config"));
    {
        UnwritableSettings unwritable(settingsFile);
        t.prompts.clear();
        t.prompts.answer(Answer::No);
        // No declines the explanation, and the save-configuration error is the prompt shown.
        EXPECT_FALSE(t.channelMap.setDefaultMap(profileSaver(t.program)));
        expectShown(t.prompts, {saveConfigurationError()});
    }
    // Read from the file: this process's settings cache saw no file a moment ago.
    EXPECT_EQ(filesUnder(t.path("config")), settings);
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll(), before);
}
