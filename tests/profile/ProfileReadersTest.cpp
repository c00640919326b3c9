#include "db/RecordSet.h"
#include "profile/ProfileFixture.h"
#include "store/FrequencyDatabase.h"
#include "store/StationStore.h"

#include <QFileInfo>

namespace {

QByteArray steps(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "Pause100mS\r\n";
    return lines;
}

} // namespace

// The terminator must fit in entry 24: 24 steps are the most a sequence holds.
// A longer sequence, or an empty step (it would stop a download midway), is
// refused with the sequence named.
TEST(ProfileKeyboardMap, SequenceHoldsAtMost24StepsAndNoEmptyOne)
{
    const struct
    {
        const char *name;
        QByteArray priority;
        QString message; // empty: the map reads
    } cases[] = {
        {"24 steps", steps(24), {}},
        {"25 steps", steps(25),
         "The priority sequence in GOLD.dat has more than 24 steps; a sequence can hold at most 24. Please "
         "reprogram the Priority Sequence."},
        {"empty step", "MAN\r\n \r\nPRI\r\n",
         "Step 2 of the priority sequence in GOLD.dat is empty. Please reprogram the Priority Sequence."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileFixture t(QStringLiteral("GOLD"));
        t.replaceInProfile(";Priority\r\n;\r\n", ";Priority\r\n" + c.priority + ";\r\n");
        const bool reads = c.message.isEmpty();
        EXPECT_EQ(t.file().ReadKeyboardMap(), reads);
        expectShown(t.prompts, reads ? std::vector<Shown>{} : std::vector<Shown>{{c.message}});
        if (reads) {
            EXPECT_EQ(t.program.profile().PrioritySequence[23], "Pause100mS");
            EXPECT_EQ(t.program.profile().PrioritySequence[24], ";");
            EXPECT_EQ(t.program.profile().NumberOfChannels, 200);
        }
    }
}

// A comma ends a field: the rest of the name becomes the next key and every
// following field moves one place, until a number field gets a key name.
TEST(ProfileKeyboardMap, CommaInAKeyNameShiftsTheFollowingFields)
{
    ProfileFixture t;
    t.replaceInProfile("[Keyboard Map Section]\r\n1\r\n2\r\n3\r\nSCAN\r\nMAN\r\n",
                       "[Keyboard Map Section]\r\n1\r\n2\r\n3\r\nSCAN\r\nMAN,UAL\r\n");
    t.prompts.answer(UserPrompts::Answer::Yes);
    EXPECT_FALSE(t.file().ReadKeyboardMap());
    EXPECT_EQ(t.program.profile().KeyName[4], "MAN");
    EXPECT_EQ(t.program.profile().KeyName[5], "UAL");
    EXPECT_EQ(t.program.profile().KeyName[12], "L/O"); // was position 11
    EXPECT_EQ(t.program.profile().ChannelSequence[0], ";Channel");
    ASSERT_EQ(t.prompts.count(ScriptedPrompts::Kind::Explain), 1);
    EXPECT_EQ(t.prompts.calls().back().number, 13); // ";Number of Banks" read as a number

    // The editor reads the same way but has no numbers to trip over.
    ASSERT_TRUE(t.program.keySetup.loadFromProfile(t.profilePath()));
    EXPECT_EQ(t.program.keySetup.keyNames[5], "UAL");
    EXPECT_TRUE(t.program.keySetup.channelSequence.isEmpty());
    EXPECT_EQ(t.program.keySetup.scanSequence.first(), "Enter Channel");
    EXPECT_EQ(t.program.keySetup.prioritySequence.first(), "LIMIT");
}

TEST(ProfileKeyboardMap, NumberLinesWithoutBlanksReadTheSame)
{
    ProfileFixture t;
    t.replaceInProfile(";DATAPORT\r\n 888 \r\n;DelayFactor\r\n 100 \r\n",
                       ";DATAPORT\r\n888\r\n;DelayFactor\r\n100\r\n");
    t.replaceInProfile("Section]\r\n 6 \r\n 5 \r\n", "Section]\r\n6\r\n5\r\n");
    t.readAll();
    EXPECT_TRUE(t.prompts.calls().empty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.program.profile().DataPort, 888);
    EXPECT_EQ(t.program.profile().DelayFactor, 100);
    EXPECT_EQ(t.program.profile().PanelKeyCount, 30);
}

TEST(ProfileFile, DirectoryExistsForDirectoriesOnly)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::pair<QString, bool> cases[] = {
        {dir.path(), true}, // no trailing "/"
        {dir.path() + "/", true},
        {dir.filePath("missing"), false},
        {dir.filePath("plain"), false}, // a file is no directory
    };
    for (const auto &[path, exists] : cases)
        EXPECT_EQ(ProfileFile::DirectoryExists(path), exists) << path.toStdString();
}

// The profile names the default stores without a directory; they are opened
// from the install directory whatever the current directory is, and the
// settings keep the names as the profile gives them.
TEST(ProfileDatabases, OpensTheNamedStoresFromTheInstallDirectory)
{
    ProfileFixture t;
    const QString current = QDir::currentPath();
    QDir::setCurrent(t.path(""));
    t.file().OpenDefaultDatabases();
    QDir::setCurrent(current);

    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_FALSE(t.program.run().endRequested());
    const QString database = t.install + "default.mdb";
    EXPECT_EQ(t.program.stores().frequencySource.DatabaseName(), database);
    EXPECT_EQ(t.program.stores().frequencySource.Recordset().AbsolutePosition(), 0);
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    EXPECT_EQ(t.program.window.databaseGridCaption, database);
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Events), 1);
    EXPECT_EQ(t.program.stores().channelMapSource.DatabaseName(), t.install + "default.map");
    EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 0);
    const char *settings[][2] = {{"DefaultDatabase", "default.mdb"},
                                 {"DefaultDatabaseTableName", "DefaultTable"},
                                 {"DefaultChannelMap", "default.map"},
                                 {"DefaultChannelMapTableName", "DefaultTable"}};
    for (const auto &[key, value] : settings)
        EXPECT_EQ(t.program.startupSetting(key, "(never set)"), value) << key;

    t.program.preferences().ScreenMode = 0;
    ShowDatabaseCaption(t.program.stores(), t.program.window, t.program.preferences());
    EXPECT_EQ(t.program.window.databaseGridCaption, "Frequency Database of " + database);
}

// A profile copied by hand from the delivered files names its directories
// from the home directory ("~/..."): they are read as the user's home, and a
// save writes them back in that form while they stay; a directory chosen
// elsewhere is written as it is. A store named from home opens from there.
TEST(ProfileDefaultPaths, HomeDirectoryFormIsReadAndKept)
{
    ProfileFixture t;
    struct RestoreHome
    {
        QByteArray saved = qgetenv("HOME");
        ~RestoreHome() { qputenv("HOME", saved); }
    } restoreHome;
    const QString home = t.path("home");
    qputenv("HOME", home.toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(home + "/.local/share/Dialoom"));
    ASSERT_TRUE(QDir().mkpath(t.path("maps")));
    const QByteArray delivered = ProfileFixture::read(QStringLiteral(DIALOOM_TEST_DATA "/PRO2032.dat"));
    ASSERT_TRUE(delivered.contains(";DatabasePath\r\n~/.local/share/Dialoom/\r\n"));
    t.setProfile(delivered);

    t.readAll();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.program.profile().DatabasePath, home + "/.local/share/Dialoom/");
    EXPECT_EQ(t.program.profile().MapPath, home + "/.local/share/Dialoom/");
    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_EQ(t.profile(), delivered);

    t.program.profile().MapPath = t.path("maps");
    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_TRUE(t.profile().contains(
        (";DatabasePath\r\n~/.local/share/Dialoom/\r\n;MapPath\r\n" + t.path("maps") + "\r\n")
            .toLocal8Bit()));

    createStationStore(home + "/stations.mdb",
                       {{"154.4300", "KA1", "Fire", "Boston", "Suffolk", "MA", "PF"}});
    t.replaceInProfile("\r\ndefault.mdb\r\n", "\r\n~/stations.mdb\r\n");
    t.file().OpenDefaultDatabases();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.program.stores().frequencySource.DatabaseName(), home + "/stations.mdb");
    EXPECT_EQ(t.program.startupSetting("DefaultDatabase", ""), "~/stations.mdb");
}
