#include "profile/ProfileFixture.h"

namespace {

// What tests/fixtures/golden.dat holds, as the editors and the program keep it.
struct Golden
{
    std::array<QString, 56> keys;
    QStringList channel = {"MAN", "Enter Channel", "PGM",   "Enter Frequency",
                           "E",   "L/O",           "DELAY", "Pause100mS"};
    QStringList scan = {"SCAN", "Enter Frequency", "Enter Frequency"};
    QStringList priority; // empty: its label is followed directly by ";"
    QStringList captions = {"SCAN", "/", "PRI", "1", "2", "/"};
    struct Row
    {
        const char *lower, *upper, *mode;
    };
    std::array<Row, 24> rows{};

    Golden()
    {
        const char *named[] = {"1",   "2",     "3", "SCAN", "MAN", "",    "",         "",  "4",   "5", "6",
                               "L/O", "DELAY", "",  "",     "",    "7",   "8",        "9", "PGM", "E", "",
                               "",    "",      ".", "0",    "CLR", "PRI", "WX ALERT", "",  "",    ""};
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = i < std::size(named) ? QString::fromLatin1(named[i]) : QString();
        keys[55] = "FUNC"; // a position the editor does not show is kept all the same
        rows.fill({"", "", ""});
        rows[0] = {"29", "29.7", "NFM"};
        rows[1] = {"108", "136.975", "AM"};
        rows[2] = {"88", "108", "WFM"};
        rows[3] = {"137", "174", "NFM"};
    }

    void fillModels(Program &p) const
    {
        KeySetupModel &k = p.keySetup;
        k.keyNames = keys;
        k.channelSequence = channel;
        k.scanSequence = scan;
        k.prioritySequence = priority;
        k.numberOfBanks = "10";
        k.numberOfChannels = "200";
        k.modeKey = "";
        k.priorityKey = "PRI";
        k.lockoutKey = "L/O";
        k.delayKey = "DELAY";
        k.loaded = true;
        p.controlPanel.captions = captions;
        p.controlPanel.visible = QList<bool>(captions.size(), true);
        for (std::size_t i = 0; i < rows.size(); ++i)
            p.modeDefaults.rows[i] = {rows[i].lower, rows[i].upper, rows[i].mode};
        p.profile().DatabasePath = "/tmp";
        p.profile().MapPath = "/";
        p.profile().DataPort = 888;
        p.profile().DelayFactor = 150;
        p.profile().PanelRows = 2;
        p.profile().PanelColumns = 3;
        p.profile().PanelKeyCount = 6;
    }
};

QStringList entries(const std::array<QString, 25> &sequence, int count)
{
    return QStringList(sequence.begin(), sequence.begin() + count);
}

} // namespace

// The settings were never written, so the databases section carries the
// writer's defaults; empty boxes become "/", numbers take the print form.
TEST(ProfileGolden, WriterProducesTheGoldenFileByteForByte)
{
    ProfileFixture t(QStringLiteral("NEW"));
    Golden().fillModels(t.program);

    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_TRUE(t.prompts.calls().empty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.profile(), ProfileFixture::read(QStringLiteral(DIALOOM_TEST_FIXTURES "/golden.dat")));
    EXPECT_EQ(t.program.controlPanel.visible, QList<bool>({true, false, true, true, true, false}));
}

TEST(ProfileGolden, ReadersTakeBackWhatWasWritten)
{
    ProfileFixture t(QStringLiteral("GOLD"));
    const Golden g;
    t.readAll();
    ASSERT_TRUE(t.program.keySetup.load(t.program));
    EXPECT_TRUE(t.prompts.calls().empty()) << t.prompts.messages().join('\n').toStdString();
    const Program &p = t.program;

    for (std::size_t i = 0; i < g.keys.size(); ++i)
        EXPECT_EQ(p.profile().KeyName[i], g.keys[i].isEmpty() ? QStringLiteral("/") : g.keys[i]) << i;
    EXPECT_EQ(entries(p.profile().ChannelSequence, 9), g.channel + QStringList{";"});
    EXPECT_EQ(entries(p.profile().ScanSequence, 4), g.scan + QStringList{";"});
    EXPECT_EQ(p.profile().PrioritySequence[0], ";");
    EXPECT_EQ(p.profile().NumberOfBanks, 10);
    EXPECT_EQ(p.profile().NumberOfChannels, 200);
    EXPECT_EQ(p.profile().ModeKey, "");
    EXPECT_EQ(p.profile().PriorityKey, "PRI");
    EXPECT_EQ(p.profile().LockoutKey, "L/O");
    EXPECT_EQ(p.profile().DelayKey, "DELAY");
    EXPECT_EQ(p.profile().DataPort, 888);
    EXPECT_EQ(p.profile().DelayFactor, 150);
    EXPECT_EQ(p.window.caption, "GOLD Programming Panel");

    EXPECT_EQ(p.profile().PanelRows, 2);
    EXPECT_EQ(p.profile().PanelColumns, 3);
    EXPECT_EQ(p.profile().PanelKeyCount, 6);
    EXPECT_EQ(p.controlPanel.captions, g.captions);
    EXPECT_EQ(p.controlPanel.visible, QList<bool>({true, false, true, true, true, false}));
    EXPECT_EQ(p.controlPanel.caption, "GOLD Control Panel");

    // Directories without a trailing "/" are found and kept as written.
    EXPECT_EQ(p.profile().DatabasePath, "/tmp");
    EXPECT_EQ(p.profile().MapPath, "/");

    EXPECT_EQ(p.modeDefaults.caption, "GOLD AM/NFM/WFM Default Ranges");
    for (std::size_t i = 0; i < g.rows.size(); ++i) {
        const ModeDefaultsModel::Row &row = p.modeDefaults.rows[i];
        EXPECT_EQ(QStringList({row.lower, row.upper, row.mode}),
                  QStringList({g.rows[i].lower, g.rows[i].upper, g.rows[i].mode}))
            << i;
    }
    EXPECT_EQ(p.profile().ModeRanges[1].lower, QVariant(108.0));
    EXPECT_EQ(p.profile().ModeRanges[1].upper, QVariant(136.975));
    EXPECT_EQ(p.profile().ModeRanges[1].upper.typeId(), QMetaType::Double);
    const int codes[] = {2, 1, 3, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.profile().ModeRanges[i].mode, codes[i]) << i;
    // An all-empty row: no limits, the scanner's own mode.
    EXPECT_TRUE(p.profile().ModeRanges[4].lower.isNull());
    EXPECT_TRUE(p.profile().ModeRanges[4].upper.isNull());
    EXPECT_EQ(p.profile().ModeRanges[4].mode, 0);

    const KeySetupModel &k = p.keySetup;
    EXPECT_EQ(k.keyNames, g.keys);
    EXPECT_EQ(k.channelSequence, g.channel);
    EXPECT_EQ(k.scanSequence, g.scan);
    EXPECT_EQ(k.prioritySequence, g.priority);
    EXPECT_EQ(QStringList(
                  {k.numberOfBanks, k.numberOfChannels, k.modeKey, k.priorityKey, k.lockoutKey, k.delayKey}),
              QStringList({"10", "200", "", "PRI", "L/O", "DELAY"}));

    // Saved again unchanged, the file stays byte for byte what it was.
    const QByteArray before = t.profile();
    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_EQ(t.profile(), before);
}

class ProfileDelivered : public ::testing::TestWithParam<const char *>
{
};

// Start-up reads a delivered profile; a save from any editor that changed
// nothing writes every section back as it stood.
TEST_P(ProfileDelivered, SaveWithoutChangesKeepsTheFile)
{
    ProfileFixture t(QString::fromLatin1(GetParam()));
    const QByteArray before = t.profile();
    t.readAll();
    t.file().OpenDefaultDatabases();
    ASSERT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();

    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.profile(), before);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileDelivered,
                         ::testing::Values("PRO2032", "PRO64", "AOR8000", "template"));

// A keypad that could not be read whole is no copy the program holds: a save
// from another editor writes it back as the file has it, not the part read.
TEST(ProfileSave, KeypadReadOnlyInPartIsWrittenBackAsItWas)
{
    ProfileFixture t(QStringLiteral("GOLD"));
    t.replaceInProfile("Section]\r\n 2 \r\n 3 \r\n", "Section]\r\n 2 \r\nthree\r\n");
    const QByteArray before = t.profile();
    t.readAll();
    ASSERT_FALSE(t.program.controlPanel.loaded);
    t.prompts.clear();
    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_EQ(t.profile(), before);
}

// The audit runs on the editor's lists, so an unsaved bad step stops the save
// before the file is touched.
TEST(ProfileSave, UnknownStepLeavesTheFileAndTellsWhy)
{
    ProfileFixture t;
    t.readAll();
    ASSERT_TRUE(t.program.keySetup.load(t.program));
    t.program.keySetup.scanSequence << "LIMT";
    const QByteArray before = t.profile();

    EXPECT_FALSE(t.file().SaveProfile());
    expectShown(
        t.prompts,
        {{"The keyword LIMT in your scan sequence cannot be found in any of the 54 keyname boxes in the "
          "matrix. Please reprogram the Scan Range Sequence."},
         {"There is an illegal entry in the configuration. The file was not saved."}});
    EXPECT_EQ(t.profile(), before);
}

// "\" marks an empty place like "/": read as a hidden "/" button and saved as
// "/". Button 0 is the panel's own and keeps its caption; the save shows and
// hides buttons by their captions as they stand then.
TEST(ControlPanel, CaptionsDecideWhichButtonsShow)
{
    ProfileFixture t(QStringLiteral("GOLD"));
    t.replaceInProfile("SCAN\r\n/\r\nPRI\r\n1\r\n2\r\n/\r\n", "\\\r\n/\r\n\\\r\n1\r\n2\r\n/\r\n");
    t.file().ReadPanelLayout();
    ControlPanelModel &panel = t.program.controlPanel;
    EXPECT_EQ(panel.captions, QStringList({"\\", "/", "/", "1", "2", "/"}));
    EXPECT_EQ(panel.visible, QList<bool>({true, false, false, true, true, false}));

    panel.captions[3] = "/";
    panel.captions[5] = "CLR";
    ASSERT_TRUE(t.file().SaveProfile());
    EXPECT_EQ(panel.visible, QList<bool>({false, false, false, false, true, true}));
    EXPECT_TRUE(t.profile().contains(
        "[On-Screen Keypad Section]\r\n 2 \r\n 3 \r\n\\\r\n/\r\n/\r\n/\r\n2\r\nCLR\r\n"));
}
