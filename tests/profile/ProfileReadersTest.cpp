#include "db/RecordSet.h"
#include "profile/ProfileFixture.h"
#include "store/FrequencyDatabase.h"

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
TEST(ProfileKeyboardMap, SequenceHoldsAtMost24Steps)
{
    for (const auto &[count, reads] : {std::pair{24, true}, std::pair{25, false}}) {
        SCOPED_TRACE(count);
        ProfileFixture t(QStringLiteral("GOLD"));
        t.replaceInProfile(";Priority\r\n;\r\n", ";Priority\r\n" + steps(count) + ";\r\n");
        if (!reads)
            t.prompts.answer(UserPrompts::Answer::No);
        EXPECT_EQ(t.file().ReadKeyboardMap(), reads);
        EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Message), reads ? 0 : 1);
        if (reads) {
            EXPECT_EQ(t.program.PrioritySequence[23], "Pause100mS");
            EXPECT_EQ(t.program.PrioritySequence[24], ";");
            EXPECT_EQ(t.program.NumberOfChannels, 200);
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
    EXPECT_EQ(t.program.KeyName[4], "MAN");
    EXPECT_EQ(t.program.KeyName[5], "UAL");
    EXPECT_EQ(t.program.KeyName[12], "L/O"); // was position 11
    EXPECT_EQ(t.program.ChannelSequence[0], ";Channel");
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
    EXPECT_EQ(t.program.DataPort, 888);
    EXPECT_EQ(t.program.DelayFactor, 100);
    EXPECT_EQ(t.program.PanelKeyCount, 30);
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
    EXPECT_FALSE(t.program.endRequested());
    const QString database = t.install + "default.mdb";
    EXPECT_EQ(t.program.frequencySource.DatabaseName(), database);
    EXPECT_EQ(t.program.frequencySource.Recordset().AbsolutePosition(), 0);
    EXPECT_EQ(t.program.FreqRecordSource, "DefaultTable");
    EXPECT_EQ(t.program.window.databaseGridCaption, database);
    EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Events), 1);
    EXPECT_EQ(t.program.channelMapSource.DatabaseName(), t.install + "default.map");
    EXPECT_EQ(t.program.channelMapSource.Recordset().AbsolutePosition(), 0);
    const char *settings[][2] = {{"DefaultDatabase", "default.mdb"},
                                 {"DefaultDatabaseTableName", "DefaultTable"},
                                 {"DefaultChannelMap", "default.map"},
                                 {"DefaultChannelMapTableName", "DefaultTable"}};
    for (const auto &[key, value] : settings)
        EXPECT_EQ(t.program.startupSetting(key, "(never set)"), value) << key;

    t.program.ScreenMode = 0;
    ShowDatabaseCaption(t.program);
    EXPECT_EQ(t.program.window.databaseGridCaption, "Frequency Database of " + database);
}
