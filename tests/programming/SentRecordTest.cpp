#include "programming/SentRecord.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelDetails.h"
#include "programming/DownloadProgress.h"
#include "programming/DurationText.h"
#include "programming/KeypadDownloadFixture.h"
#include "support/FailingDisk.h"

#include "db/RecordSet.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Kind = ScriptedPrompts::Kind;

const QString unchangedMessage = QStringLiteral("The scanner already holds every channel of this map.");

// 12 channels in 2 banks of 6: every field that decides a key somewhere.
const QList<MapChannel> mapChannels = {
    {.frequency = "162.55"},
    {.frequency = "155.1", .lockout = true},
    {.frequency = "121.5", .mode = 1},
    {.frequency = "Empty"},
    {.frequency = "Skip"},
    {.frequency = " 151.8200", .delay = true},
    {.frequency = "162.4", .priority = true},
    {.frequency = "136.5", .mode = 3},
    {.frequency = "146.52"},
    {.frequency = "Empty", .lockout = true},
    {.frequency = "453.25", .lockout = true, .delay = true},
    {.frequency = "118.3"},
};

struct Fixture : KeypadDownloadFixture
{
    Fixture(const QList<MapChannel> &channels = mapChannels) : KeypadDownloadFixture(channels, 12, 2) {}

    SentRecord record()
    {
        return {program.preferences().InstallPath, program.profile().ActiveScanner, prompts};
    }

    void allBanks()
    {
        prompts.answer(UserPrompts::Answer::Yes);
        commandOf<BankDownload>(program).AllBanksToScanner();
    }

    // "Changed Channels to Scanner", answering its question with Yes when it asks one.
    void changed(ChangedChannelsDownload *download = nullptr)
    {
        auto own = commandOf<ChangedChannelsDownload>(program);
        prompts.answer(UserPrompts::Answer::Yes);
        (download ? *download : own).ChangedChannelsToScanner();
    }

    void edit(int position, const QString &field, const QVariant &value)
    {
        RecordSet &records = program.stores().channelMapSource.Recordset();
        records.setAbsolutePosition(position);
        records.Edit();
        records.setField(field, value);
        records.Update();
        records.MoveFirst();
    }

    int writes() const
    {
        return int(std::count_if(log.entries.begin(), log.entries.end(),
                                 [](const PortLog::Entry &e) { return e.kind != PortLog::Kind::Sleep; }));
    }
};

SentChannel keyed(const QString &frequency, bool lockout = false, bool delay = false, bool priority = false,
                  int mode = 0)
{
    SentChannel c;
    c.frequency = frequency;
    c.lockout = lockout;
    c.delay = delay;
    c.priority = priority;
    c.mode = mode;
    return c;
}

} // namespace

// What every channel was sent with, as typed: no frequency is 000.0000 and
// locked out, leading blanks are dropped, Skip is kept as the map says.
TEST(SentRecord, FullDownloadRecordsTheMapAsTyped)
{
    Fixture t;
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    t.allBanks();
    const QHash<int, SentChannel> expected = {
        {0, keyed("162.55")},
        {1, keyed("155.1", true)},
        {2, keyed("121.5", false, false, false, 1)},
        {3, keyed("000.0000", true)},
        {4, keyed("Skip")},
        {5, keyed("151.8200", false, true)},
        {6, keyed("162.4", false, false, true)},
        {7, keyed("136.5", false, false, false, 3)},
        {8, keyed("146.52")},
        {9, keyed("000.0000", true)},
        {10, keyed("453.25", true, true)},
        {11, keyed("118.3")},
    };
    const SentRecord record = t.record();
    EXPECT_EQ(record.channels(), expected);
    const QDateTime at = QDateTime::fromString(record.sentAt(7), Qt::ISODateWithMs);
    EXPECT_EQ(at.timeSpec(), Qt::UTC);
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(QFile::exists(t.path("install/PRO2032.sent")));

    // Sent again at once, nothing has changed.
    t.log.clear();
    t.changed();
    EXPECT_EQ(t.prompts.messages().last(), unchangedMessage);
    EXPECT_EQ(t.writes(), 0);
}

// A change to a field that decides a key sends exactly that channel; a name
// or a city decides none and sends nothing.
TEST(ChangedChannels, SendsOnlyTheChannelWhoseKeysDiffer)
{
    const struct
    {
        const char *field;
        QVariant value;
        bool sent;
    } cases[] = {
        {"Frequency", "162.5", true}, {"Lockout", true, true},
        {"Delay", true, true},        {"Mode", 1, true},
        {"Priority", true, true},     {"Frequency", "Empty", true},
        {"DBA_Name", "Tower", false}, {"City", "Boston", false},
        {"Callsign", "KA1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        Fixture t;
        t.allBanks();
        t.edit(8, c.field, c.value);
        t.log.clear();
        t.prompts.clear();
        t.changed();
        if (!c.sent) {
            EXPECT_EQ(t.prompts.messages(), QStringList{unchangedMessage});
            EXPECT_EQ(t.writes(), 0);
            continue;
        }
        EXPECT_EQ(t.channelsEntered(), QStringList{"9+"});
        ASSERT_EQ(t.prompts.messages().size(), 2);
        EXPECT_TRUE(t.prompts.messages()[0].startsWith(
            "1 of 12 channels have changed since they were last sent. Sending them takes about "));
        EXPECT_EQ(t.prompts.messages()[1], "Download Complete");
        EXPECT_FALSE(t.program.window.commandsLocked);
        // The record now holds the change: a second run has nothing to send.
        t.changed();
        EXPECT_EQ(t.prompts.messages().last(), unchangedMessage);
    }
}

// However a run ends, the record holds exactly the channels whose keys all went
// out: the new ones before the stop, none for the channel cut short, and the
// earlier run's entries for the channels not reached.
TEST(ChangedChannels, EscAndPortFailureLeaveExactlyTheChannelsSent)
{
    // Every channel retuned to 163.5: MAN, one or two digits, PGM, 1 6 3 . 5, E.
    const int writesPerKey = 8;
    const int firstTwoChannels = 2 * 9 * writesPerKey;
    const struct
    {
        const char *name;
        std::function<void(Fixture &, int writesBefore)> stop;
        int sent;
        int cutShort; // position whose entry is gone, -1 none
    } cases[] = {
        {"EscAfterThirdChannel", [](Fixture &t, int) { t.escAtEvent(3); }, 3, -1},
        {"StopInTheWindow",
         [](Fixture &t, int) {
             QObject::connect(&t.program.downloadProgress, &DownloadProgress::changed, [&t] {
                 if (t.program.downloadProgress.number() == 5)
                     t.program.downloadProgress.stop();
             });
         },
         5, -1},
        {"PortFailsInThirdChannel",
         // The port counts every write it was given, the first run's too.
         [&](Fixture &t, int writesBefore) {
             t.parallel.failWriteNumber = writesBefore + firstTwoChannels + 3 * writesPerKey;
         },
         2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture t;
        t.allBanks();
        const QHash<int, SentChannel> earlier = t.record().channels();
        for (int p = 0; p < 12; ++p)
            for (const auto &[field, value] : {std::pair<QString, QVariant>{"Frequency", "163.5"},
                                               {"Lockout", false},
                                               {"Delay", false},
                                               {"Priority", false},
                                               {"Mode", 0}})
                t.edit(p, field, value);
        const int writesBefore = t.writes();
        t.log.clear();
        c.stop(t, writesBefore);
        auto download = commandOf<ChangedChannelsDownload>(t.program);
        download.progress = &t.program.downloadProgress;
        t.changed(&download);

        QHash<int, SentChannel> expected = earlier;
        for (int p = 0; p < c.sent; ++p)
            expected[p] = keyed("163.5");
        if (c.cutShort >= 0)
            expected.remove(c.cutShort);
        EXPECT_EQ(t.record().channels(), expected);
        EXPECT_EQ(t.channelsEntered().size(), c.sent + (c.cutShort >= 0 ? 1 : 0));
        EXPECT_FALSE(t.prompts.messages().contains("Download Complete"));
        EXPECT_FALSE(t.program.downloadProgress.shown());
    }
}

// The time a download announces is the virtual time its keys and waits take,
// on either port, with bank-prefixed channel numbers, priority and mode keys.
TEST(DownloadTimer, AnnouncedTimeIsTheTimeTheRunTakes)
{
    const struct
    {
        const char *name;
        std::function<void(Fixture &)> setup;
    } cases[] = {
        {"ParallelPort", {}},
        {"SerialPort",
         [](Fixture &t) {
             t.program.profile().DataPort = 1;
             t.serial.open();
         }},
        {"BankPrefixedNumbers", [](Fixture &t) { t.program.profile().ActiveScanner = "AOR8000"; }},
        {"SlowKeys", [](Fixture &t) { t.program.profile().DelayFactor = 250; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture t;
        if (c.setup)
            c.setup(t);
        const double announced = commandOf<BankDownload>(t.program).duration(std::nullopt);
        t.log.clear();
        t.allBanks();
        EXPECT_EQ(announced, t.log.time);
        EXPECT_EQ(t.prompts.messages().front().section(u'?', 1),
                  QStringLiteral(" Sending them takes about %1.").arg(durationText(t.log.time)));

        // Three channels changed: their question names exactly their time.
        for (const int p : {1, 6, 10})
            t.edit(p, "Frequency", "158.73");
        t.log.clear();
        t.prompts.clear();
        t.changed();
        EXPECT_EQ(
            t.prompts.messages().front(),
            QStringLiteral("3 of 12 channels have changed since they were last sent. Sending them takes "
                           "about %1. Continue?")
                .arg(durationText(t.log.time)));
        EXPECT_EQ(t.record().channels().value(6), keyed("158.73", false, false, true));
    }
}

// The window's model follows the run channel by channel: the time left is the
// announced time less the virtual time already taken.
TEST(DownloadProgress, FollowsEveryChannelWithTheTimeLeft)
{
    Fixture t;
    const double total = commandOf<BankDownload>(t.program).duration(std::nullopt);
    struct Seen
    {
        bool shown;
        int number, total;
        QString label, count;
        double left, elapsed;
    };
    std::vector<Seen> seen;
    DownloadProgress &progress = t.program.downloadProgress;
    QObject::connect(&progress, &DownloadProgress::changed, [&] {
        seen.push_back({progress.shown(), progress.number(), progress.total(), progress.label(),
                        progress.countText(), progress.millisecondsLeft(), t.log.time});
    });
    auto download = commandOf<BankDownload>(t.program);
    download.progress = &progress;
    t.log.clear();
    t.prompts.answer(UserPrompts::Answer::Yes);
    download.AllBanksToScanner();

    ASSERT_EQ(seen.size(), 14u); // opened, 12 channels, closed
    EXPECT_TRUE(seen.front().shown);
    EXPECT_EQ(seen.front().left, total);
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].number, i);
        EXPECT_EQ(seen[i].total, 12);
        EXPECT_EQ(seen[i].label, QStringLiteral("Channel %1").arg(i));
        EXPECT_EQ(seen[i].count, QStringLiteral("%1 of 12").arg(i));
        EXPECT_EQ(seen[i].left, total - seen[i].elapsed);
    }
    EXPECT_FALSE(seen.back().shown);
}

// A run of a second or less opens no window.
TEST(DownloadProgress, ShortRunsShowNoWindow)
{
    RunState run;
    DownloadProgress progress(run);
    int changes = 0;
    QObject::connect(&progress, &DownloadProgress::changed, [&] { ++changes; });
    {
        DownloadProgress::Run shown(&progress, "Short", 1, 1000);
        shown.channel("Channel 1", 0);
    }
    EXPECT_EQ(changes, 0);
    {
        DownloadProgress::Run shown(&progress, "Long", 1, 1001);
        EXPECT_EQ(progress.timeLeftText(), "About 2 seconds left");
    }
    EXPECT_EQ(changes, 2);
}

// A file that is not this model's record of this version is told and started
// afresh: every channel then counts as changed; the new file works.
TEST(SentRecord, UnreadableFileIsStartedAfresh)
{
    const auto raw = [](const QString &path, const char *sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const struct
    {
        const char *name;
        std::function<void(Fixture &, const QString &)> spoil;
        QString message;
    } cases[] = {
        {"NotADatabase",
         [](Fixture &, const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         "The record of what the scanner holds, PRO2032.sent, is damaged. It has been started afresh: every "
         "channel counts as changed until it is sent again."},
        {"ForeignTables",
         [&](Fixture &, const QString &path) { raw(path, "CREATE TABLE notes (text TEXT)"); },
         "The record of what the scanner holds, PRO2032.sent, is damaged. It has been started afresh: every "
         "channel counts as changed until it is sent again."},
        {"OtherVersion",
         [&](Fixture &t, const QString &path) {
             t.record();
             raw(path, "PRAGMA user_version = 7");
         },
         "The record of what the scanner holds, PRO2032.sent, was written by another version of Dialoom. It has "
         "been started afresh: every channel counts as changed until it is sent again."},
        {"OtherModel",
         [](Fixture &t, const QString &path) {
             SentRecord(t.path("install"), "PRO64", t.prompts).sent(0, keyed("162.55"));
             ASSERT_TRUE(QFile::copy(t.path("install/PRO64.sent"), path));
         },
         "The record of what the scanner holds, PRO2032.sent, belongs to another scanner model. It has been "
         "started afresh: every channel counts as changed until it is sent again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture t;
        t.allBanks();
        const QString path = t.path("install/PRO2032.sent");
        ASSERT_TRUE(QFile::remove(path));
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        c.spoil(t, path);
        t.prompts.clear();
        t.log.clear();
        t.changed();
        ASSERT_GE(t.prompts.messages().size(), 2);
        EXPECT_EQ(t.prompts.messages()[0], c.message);
        EXPECT_TRUE(t.prompts.messages()[1].startsWith("12 of 12 channels have changed"));
        EXPECT_EQ(t.channelsEntered().size(), 12);
        t.prompts.clear();
        EXPECT_EQ(t.record().channels().size(), 12);
        EXPECT_TRUE(t.prompts.messages().isEmpty());
    }
}

// A channel's entry is taken away durably before its first key goes, or a
// crash of the whole machine could leave the record claiming what the scanner
// no longer holds; the entry written after its last key need not wait for the
// disk (lost, its channel only counts as changed), and a sync there would
// hold up the next key.
TEST(SentRecord, OnlyTakingAnEntryAwayWaitsForTheDisk)
{
    Fixture t;
    const FailingDisk disk(t.path("install"));
    SentRecord record(t.path("install"), "PRO2032", t.prompts);
    const auto syncsOf = [&](const std::function<void()> &write) {
        const int before = disk.syncs();
        write();
        return disk.syncs() - before;
    };
    record.sent(0, keyed("118.3")); // SQLite syncs the start of its log once
    EXPECT_EQ(syncsOf([&] { record.sent(3, keyed("162.55")); }), 0);
    EXPECT_EQ(syncsOf([&] { record.sending(4); }), 0); // nothing to take away
    EXPECT_GE(syncsOf([&] { record.sending(3); }), 1);
    EXPECT_FALSE(record.channel(3));
    EXPECT_EQ(syncsOf([&] { record.sent(3, keyed("155.1")); }), 0);
    EXPECT_EQ(record.channel(3)->frequency, "155.1");
}

// A run of all banks keeps one record open: a record that cannot be written
// is told once for the run, not once a bank, and every channel still goes out.
TEST(SentRecord, AnAllBanksRunToldOnceOfARecordThatCannotBeWritten)
{
    Fixture t;
    t.record(); // the file exists; from now on nothing can be written to it
    FailingDisk disk(t.path("install"));
    disk.failFrom(1);
    t.prompts.clear();
    t.allBanks();
    const QStringList told = t.prompts.messages().filter("cannot be written");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("The record of what the scanner holds, "));
    EXPECT_EQ(t.channelsEntered().size(), 12); // both banks whole
}

// A map shorter than the record leaves the channels beyond it as they are.
TEST(ChangedChannels, ShorterMapLeavesTheRestOfTheRecord)
{
    Fixture t;
    t.allBanks();
    const QHash<int, SentChannel> earlier = t.record().channels();
    const QString shortMap = t.path("Short.map");
    writeChannelMap(shortMap, QList<MapChannel>(4, MapChannel{.frequency = "170.2"}));
    openChannelMap(t.program, shortMap);
    t.log.clear();
    t.prompts.clear();
    t.changed();
    EXPECT_EQ(t.channelsEntered(), QStringList({"1+", "2+", "3+", "4+"}));
    EXPECT_TRUE(t.prompts.messages().front().startsWith("4 of 4 channels have changed"));
    QHash<int, SentChannel> expected = earlier;
    for (int p = 0; p < 4; ++p)
        expected[p] = keyed("170.2");
    EXPECT_EQ(t.record().channels(), expected);
}

// The preview stores into the last channel with keys of its own: that channel
// then counts as changed whatever the map holds. "Forget" asks, then makes
// every channel count as changed.
TEST(ChangedChannels, PreviewAndForgetMakeChannelsCountAsChanged)
{
    Fixture t;
    t.allBanks();
    t.program.stores().channelMapSource.Recordset().setAbsolutePosition(11);
    ChannelDetails details = commandOf<ChannelDetails>(t.program, ChannelDetails::View::Channel);
    ASSERT_TRUE(details.load());
    details.Preview();
    EXPECT_EQ(t.record().channel(11)->mode, -1);
    t.log.clear();
    t.changed();
    EXPECT_EQ(t.channelsEntered(), QStringList{"12+"});

    const QString forget = QStringLiteral(
        "Forget which channels the PRO2032 holds? Do this after the scanner was reset or programmed by hand: "
        "every channel then counts as changed until it is sent again.");
    for (const auto answer : {UserPrompts::Answer::No, UserPrompts::Answer::Yes}) {
        t.prompts.clear();
        t.prompts.answer(answer);
        commandOf<ChangedChannelsDownload>(t.program).ForgetWhatTheScannerHolds();
        ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(t.prompts.messageBoxes()[0].text, forget);
        EXPECT_EQ(t.prompts.messageBoxes()[0].title, "Forget What the Scanner Holds");
        EXPECT_EQ(t.record().channels().size(), answer == UserPrompts::Answer::Yes ? 0 : 12);
    }
}

TEST(DurationText, WholeSecondsRoundedUp)
{
    const struct
    {
        double ms;
        const char *text;
    } cases[] = {
        {0, "1 second"},
        {999, "1 second"},
        {1000, "1 second"},
        {1001, "2 seconds"},
        {59'000, "59 seconds"},
        {60'000, "1 minute"},
        {70'000, "1 minute 10 seconds"},
        {1'145'000, "19 minutes 5 seconds"},
        {3'600'000, "1 hour"},
        {3'725'000, "1 hour 2 minutes"},
        {7'260'000, "2 hours 1 minute"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(durationText(c.ms), c.text) << c.ms;
}
