#include "app/ControlPanelModel.h"
#include "app/ModeDefaultsModel.h"
#include "keypad/KeypadDecoder.h"
#include "profile/ProfileFixture.h"

namespace {

using Answer = UserPrompts::Answer;

struct GoldFixture : ProfileFixture
{
    GoldFixture() : ProfileFixture(QStringLiteral("GOLD"))
    {
        readAll();
        prompts.clear();
    }
};

} // namespace

TEST(ModeDefaultsEditor, SaveWritesTheRowsAndReadsTheRangesAgain)
{
    GoldFixture t;
    ModeDefaultsModel &m = t.program.modeDefaults;
    m.rows[4] = {"400", "512", "AM"};
    EXPECT_TRUE(m.Save(t.program));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"The default modes have been saved in " + t.install + "GOLD.dat."});
    EXPECT_EQ(t.program.profile().ModeRanges[4].mode, 1);
    EXPECT_EQ(t.program.profile().ModeRanges[4].upper, QVariant(512.0));
    EXPECT_TRUE(t.profile().contains("\r\n400\r\n512\r\nAM\r\n"));

    // Edits that were not saved are dropped at the next activation.
    m.rows[4] = {"1", "2", "WFM"};
    m.activate(t.program);
    EXPECT_EQ(m.rows[4].lower, "400");
    EXPECT_EQ(m.rows[4].mode, "AM");
}

TEST(ModeDefaultsEditor, UnusableRowIsRefusedByNumberBeforeAnythingIsWritten)
{
    const struct
    {
        int row;
        ModeDefaultsModel::Row value;
        const char *message;
    } cases[] = {
        {6,
         {"174", "137", "NFM"},
         "Row 7: the lower limit 174 is above the upper limit 137. Nothing was saved."},
        {13, {"14O", "150", "AM"}, "Row 14: \"14O\" is not a frequency in MHz. Nothing was saved."},
        {23, {"", "x", ""}, "Row 24: \"x\" is not a frequency in MHz. Nothing was saved."},
        {0, {"29", "29.7", "wfm"}, "Row 1: \"wfm\" is not one of AM, NFM or WFM. Nothing was saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        GoldFixture t;
        const QByteArray before = t.profile();
        t.program.modeDefaults.rows[std::size_t(c.row)] = c.value;
        EXPECT_FALSE(t.program.modeDefaults.Save(t.program));
        EXPECT_EQ(t.prompts.messages(), QStringList{c.message});
        EXPECT_EQ(t.profile(), before);
    }
    // Equal limits and a lone limit are fine.
    GoldFixture t;
    t.program.modeDefaults.rows[6] = {"150", "150", "NFM"};
    t.program.modeDefaults.rows[7] = {"", "150", ""};
    EXPECT_TRUE(t.program.modeDefaults.Save(t.program));
}

TEST(ModeDefaultsEditor, WriterFailureIsToldAndTheDialogCloses)
{
    GoldFixture t;
    t.program.keySetup.load(t.program);
    t.program.keySetup.channelSequence.append("NOKEY");
    EXPECT_TRUE(t.program.modeDefaults.Save(t.program));
    EXPECT_EQ(t.prompts.messages().last(), "Could Not Save Configuration File.");
}

// Window size and button places in twips: one row, or fewer than four
// columns, keeps the size of a 2-row, 5-column panel.
TEST(ControlPanel, GeometryOfButtonsAndWindow)
{
    using P = ControlPanelModel;
    const int W = P::ButtonWidth, H = P::ButtonHeight;
    const struct
    {
        int rows, columns;
        QSize size;
    } cases[] = {
        {1, 3, QSize(200 + 120 + 5 * W + 4 * 120, 200 + 700 + 2 * H + 170)},
        {2, 3, QSize(200 + 120 + 5 * W + 4 * 120, 200 + 700 + 2 * H + 170)},
        {1, 8, QSize(200 + 120 + 5 * W + 4 * 120, 200 + 700 + 2 * H + 170)},
        {2, 4, QSize(200 + 120 + 4 * W + 3 * 120, 200 + 700 + 2 * H + 170)},
        {7, 8, QSize(200 + 120 + 8 * W + 7 * 120, 200 + 700 + 7 * H + 6 * 170)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(P::windowSize(c.rows, c.columns), c.size) << c.rows << "x" << c.columns;
    EXPECT_EQ(P::windowSize(1, 3, true), QSize(200 + 120 + 3 * W + 2 * 120, 200 + 700 + H));
    EXPECT_EQ(P::buttonRect(0, 3), QRect(100, 100, W, H));
    EXPECT_EQ(P::buttonRect(4, 3), QRect(100 + W + 120, 100 + H + 170, W, H));
    EXPECT_EQ(P::buttonRect(55, 8), QRect(100 + 7 * (W + 120), 100 + 6 * (H + 170), W, H));
}

TEST(ControlPanel, NewWithSevenByEightGivesFiftySixEmptyButtonsThatSaveHides)
{
    GoldFixture t;
    ControlPanelModel &panel = t.program.controlPanel;
    t.prompts.answerInput("7");
    t.prompts.answerInput("8");
    panel.New(t.program);
    EXPECT_EQ(panel.captions, QStringList(56, "/"));
    EXPECT_EQ(panel.visible, QList<bool>(56, true));
    EXPECT_TRUE(panel.layoutMode);
    EXPECT_EQ(panel.windowCaption(), "DEFINE KEYPAD LAYOUT MODE");
    EXPECT_EQ(t.program.profile().PanelKeyCount, 56);

    panel.Save(t.program);
    EXPECT_FALSE(panel.layoutMode);
    EXPECT_EQ(panel.windowCaption(), "GOLD Control Panel");
    EXPECT_EQ(panel.visible, QList<bool>(56, false));
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"The panel configuration has been saved in " + t.install + "GOLD.dat"});
    t.file().ReadPanelLayout();
    EXPECT_EQ(t.program.profile().PanelRows, 7);
    EXPECT_EQ(t.program.profile().PanelColumns, 8);
    EXPECT_EQ(panel.captions.size(), 56);
}

// Rows are asked first; a count out of range leaves one button and counts of 1.
TEST(ControlPanel, NewRefusesCountsOutOfRange)
{
    const struct
    {
        QStringList answers;
        const char *message;
    } cases[] = {
        {{"0"}, "Number of Rows must be between 1 and 7"},
        {{"rows"}, "Number of Rows must be between 1 and 7"},
        {{"8"}, "Number of Rows must be between 1 and 7"},
        {{"7.5"}, "Number of Rows must be between 1 and 7"}, // halves go to the even neighbour: 8
        {{"2", "9"}, "Number of Columns must be between 1 and 8"},
        {{"2", ""}, "Number of Columns must be between 1 and 8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        GoldFixture t;
        for (const QString &a : c.answers)
            t.prompts.answerInput(a);
        t.program.controlPanel.New(t.program);
        EXPECT_EQ(t.prompts.messages(), QStringList{c.message});
        EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Input), c.answers.size());
        EXPECT_EQ(t.program.controlPanel.captions, QStringList{"SCAN"});
        EXPECT_EQ(std::vector<int>({t.program.profile().PanelRows, t.program.profile().PanelColumns,
                                    t.program.profile().PanelKeyCount}),
                  std::vector<int>({1, 1, 1}));
        EXPECT_FALSE(t.program.controlPanel.layoutMode);
    }
}

TEST(ControlPanel, ClickPressesTheKeyAndInLayoutModeDefinesIt)
{
    GoldFixture t;
    ControlPanelModel &panel = t.program.controlPanel;
    panel.click(t.program, 2); // "PRI", position 27
    DecodedTraffic traffic = decodeParallel(t.log, 888);
    ASSERT_EQ(traffic.presses.size(), 1u);
    EXPECT_EQ(traffic.presses[0].index, 27);
    EXPECT_FALSE(t.program.window.commandsLocked);

    panel.Edit(t.program);
    EXPECT_EQ(panel.visible, QList<bool>(6, true));
    t.log.clear();
    t.prompts.clear();
    t.prompts.answerInput("MAN");
    t.prompts.answerInput(""); // Cancel keeps the caption
    panel.click(t.program, 1);
    panel.click(t.program, 2);
    EXPECT_EQ(panel.captions, QStringList({"SCAN", "MAN", "PRI", "1", "2", "/"}));
    EXPECT_TRUE(t.log.entries.empty()); // layout mode never presses a key
    const auto &calls = t.prompts.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message.title, "Define Key");
    EXPECT_EQ(calls[0].filter, "/");

    // Saved, then changed and closed through the frame: the change is thrown
    // away at once, the panel is the file's again.
    panel.Save(t.program);
    panel.Edit(t.program);
    t.prompts.answerInput("CHANGED");
    panel.click(t.program, 1);
    panel.closeThroughFrame(t.program);
    EXPECT_EQ(panel.captions, QStringList({"SCAN", "MAN", "PRI", "1", "2", "/"}));
    EXPECT_EQ(panel.visible, QList<bool>({true, true, true, true, true, false}));
    EXPECT_FALSE(panel.layoutMode);
    EXPECT_FALSE(panel.discarded);
}

// A layout made with "New" and closed through the frame never reaches the
// file, whichever editor saves next; nor does one cut to a single button by
// a refused "New".
TEST(ControlPanel, LayoutClosedThroughTheFrameIsNotSavedByAnotherEditor)
{
    for (const QStringList &answers : {QStringList{"4", "6"}, QStringList{"9"}}) {
        SCOPED_TRACE(answers.join(' ').toStdString());
        GoldFixture t;
        const QByteArray before = t.profile();
        ControlPanelModel &panel = t.program.controlPanel;
        for (const QString &a : answers)
            t.prompts.answerInput(a);
        panel.New(t.program);
        panel.closeThroughFrame(t.program);
        EXPECT_EQ(panel.captions, QStringList({"SCAN", "/", "PRI", "1", "2", "/"}));
        EXPECT_EQ(t.program.profile().PanelKeyCount, 6);
        t.prompts.clear();
        ASSERT_TRUE(t.program.modeDefaults.Save(t.program));
        EXPECT_EQ(t.profile(), before);
    }
}

// "New", "Edit" and "Save" of the "Define" menu wait for a walk of the main
// window and for the panel's own key press: no prompt opens under a held key,
// no layout changes, nothing is written.
TEST(ControlPanel, DefineMenuDoesNothingDuringAWalkOrAKeyPress)
{
    GoldFixture t;
    ControlPanelModel &panel = t.program.controlPanel;
    const QByteArray before = t.profile();
    auto defineAll = [&] {
        panel.New(t.program);
        panel.Edit(t.program);
        panel.Save(t.program);
    };
    auto unchanged = [&] {
        EXPECT_EQ(panel.captions, QStringList({"SCAN", "/", "PRI", "1", "2", "/"}));
        EXPECT_EQ(panel.visible, QList<bool>({true, false, true, true, true, false}));
        EXPECT_FALSE(panel.layoutMode);
        EXPECT_EQ(t.program.profile().PanelKeyCount, 6);
        EXPECT_EQ(t.profile(), before);
        EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Input), 0);
        EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Message), 0);
    };

    t.program.window.commandsLocked = true;
    defineAll();
    unchanged();
    t.program.window.commandsLocked = false;

    t.program.profile().DataPort = 1;
    t.serial.setCommPort(1);
    t.serial.open();
    t.prompts.atEvents(t.prompts.eventCount() + 2, defineAll);
    panel.click(t.program, 2);
    unchanged();
    EXPECT_FALSE(panel.pressing);
}

// A key no box carries ends the program, as every press of an unknown key does.
TEST(ControlPanel, UnknownKeyEndsTheProgram)
{
    GoldFixture t;
    t.program.controlPanel.captions[0] = "NOKEY";
    t.program.controlPanel.click(t.program, 0);
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(t.prompts.messages(),
              QStringList{"There must be an error in GOLD.dat for the key NOKEY. The program will abort."});
}

// The serial path lets events run while a key is held: another panel key then
// is ignored, and the window is locked so no walk starts beside it.
TEST(ControlPanel, SecondClickWhileAKeyIsHeldIsIgnored)
{
    GoldFixture t;
    t.program.profile().DataPort = 1;
    t.serial.setCommPort(1);
    t.serial.open();
    t.log.clear();
    bool locked = false;
    t.prompts.atEvents(t.prompts.eventCount() + 2, [&] {
        locked = t.program.window.commandsLocked;
        t.program.controlPanel.click(t.program, 3);
    });
    t.program.controlPanel.click(t.program, 2); // PRI, 27
    QByteArray seen;
    for (const PortLog::Entry &e : t.log.entries)
        if (e.kind == PortLog::Kind::Serial)
            seen += e.bytes;
    EXPECT_EQ(seen.size(), 7);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(t.program.window.commandsLocked);

    // And while a walk holds the window, the panel's keys wait for it.
    t.program.window.commandsLocked = true;
    t.log.clear();
    t.program.controlPanel.click(t.program, 2);
    EXPECT_TRUE(t.log.entries.empty());
}
