/*
 * Drives the profile editors (the key-matrix setup dialog, the port selection dialog, the mode
 * defaults dialog and the control panel window) through their real widgets with QTest. Most tests
 * build a Gold fixture, construct an editor over its program, and check that typing and clicks
 * reach the program's editor state and its profile. Where a click opens a modal dialog, the code
 * that answers it is queued before the click with a zero-delay QTimer or whenModalShows, because
 * the click returns only after the modal closes. Tests that act in the middle of a long operation
 * hook prompts.atEvents, then check the port log, the profile and the enabled state of the
 * controls once it ends.
 */
#include "ShownWindow.h"

#include "profile/ProfileFixture.h"

#include "db/DataSource.h"
#include "keypad/KeypadDecoder.h"
#include "profile/PortSelection.h"
#include "ui/ControlPanelWindow.h"
#include "ui/KeySetupDialog.h"
#include "ui/MainWindow.h"
#include "ui/ModeDefaultsDialog.h"
#include "ui/PortSelectionDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The golden profile read as start-up reads it, with the delivered stores open.
struct Gold : ProfileFixture
{
    // The name passed here is the prefix the later checks expect in every editor's window title,
    // as in "GOLD Control Panel".
    Gold() : ProfileFixture(QStringLiteral("GOLD"))
    {
        // The profile is read before the stores are opened; the loop then points each source at
        // its file under the install path and loads it.
        readAll();
        // Each pair binds one data source to its file name; both use the same table name, and
        // Refresh loads the rows the editors show.
        for (auto [source, file] : {std::pair{&program.stores().frequencySource, "default.mdb"},
                                    std::pair{&program.stores().channelMapSource, "default.map"}}) {
            source->setDatabaseName(install + QLatin1String(file));
            source->setRecordSource(QStringLiteral("DefaultTable"));
            source->Refresh();
        }
        // Prompts raised while reading are dropped, so a test's checks on prompts.messages() see
        // only the prompts it caused.
        prompts.clear();
    }
};

// Looks a child up by object name and records a non-fatal failure naming it when none is found;
// the caller still gets the null pointer back.
template <typename T = QWidget> T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

} // namespace

// Checks the editor's layout for the golden profile, then a whole record session: typing a name,
// Record, a box click with Digits, Stop, an option switch and Save.
TEST(KeySetupDialogTest, BoxesButtonsAndListsAreBoundToTheEditor)
{
    Gold t;
    KeySetupDialog dialog(t.program, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "GOLD Key Matrix Assignments and Setup");
    int shown = 0;
    // Of the 56 boxes the dialog holds, the count of visible ones must be exactly 54.
    for (int i = 0; i < 56; ++i)
        shown += dialog.box(i)->isVisible();
    EXPECT_EQ(shown, 54);
    EXPECT_EQ(dialog.box(4)->text(), "MAN");
    EXPECT_EQ(child<QLabel>(&dialog, "LockLabel")->text(), "L/O");
    EXPECT_EQ(child<QLineEdit>(&dialog, "NumBanks")->text(), "10");
    EXPECT_EQ(child<QListWidget>(&dialog, "List1")->count(), 8);
    EXPECT_FALSE(child<QListWidget>(&dialog, "List2")->isVisible());

    // Typing names a key; Record, a click and "Enter Ch" record it.
    dialog.box(0)->clear();
    QTest::keyClicks(dialog.box(0), "ONE");
    // Keystrokes reach the editor's keyNames at once, before any Save.
    EXPECT_EQ(t.program.keySetup.keyNames[0], "ONE");
    QTest::mouseClick(child<QPushButton>(&dialog, "Record"), Qt::LeftButton);
    // While recording, Save and Port are off and the box is read-only, so a click on it adds to
    // the sequence instead of editing its text.
    EXPECT_FALSE(child<QPushButton>(&dialog, "Save")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&dialog, "Port")->isEnabled());
    EXPECT_TRUE(dialog.box(0)->isReadOnly());
    QTest::mouseClick(dialog.box(0), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dialog, "Digits"), Qt::LeftButton);
    QListWidget *list = child<QListWidget>(&dialog, "List1");
    // After the box click and Digits, List1 holds the two recorded steps, the second being "Enter
    // Channel".
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Enter Channel");
    EXPECT_TRUE(child<QLabel>(&dialog, "Label3")->text().startsWith("RECORD mode."));
    QTest::mouseClick(child<QPushButton>(&dialog, "Stop"), Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>(&dialog, "Save")->isEnabled());

    // Option2 swaps which list is shown: List2 appears and List1 hides.
    child<QRadioButton>(&dialog, "Option2")->click();
    EXPECT_TRUE(child<QListWidget>(&dialog, "List2")->isVisible());
    EXPECT_FALSE(list->isVisible());

    QTest::mouseClick(child<QPushButton>(&dialog, "Save"), Qt::LeftButton);
    // Save accepts and hides the dialog, and the profile's KeyName and ChannelSequence now hold
    // the typed name.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(t.program.profile().KeyName[0], "ONE");
    EXPECT_EQ(t.program.profile().ChannelSequence[0], "ONE");
}

// On a serial port Try It! lets window events run while the key goes out:
// every control of the editor is disabled meanwhile, so a click on "Port",
// "Try It!", "Stop", an option or another box leaves the key's frame whole
// and the port as it was.
TEST(KeySetupDialogTest, ControlsWaitWhileTryItSendsAKey)
{
    Gold t;
    // Setting DataPort to 1 and opening serial port 1 makes Try It! send over the serial line.
    t.program.profile().DataPort = 1;
    t.serial.setCommPort(1);
    t.serial.open();
    KeySetupDialog dialog(t.program, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(child<QPushButton>(&dialog, "TryIt"), Qt::LeftButton);
    // Clearing the log after the Try It! click leaves only the traffic caused by the box click
    // below.
    t.log.clear();

    bool portEnabled = true;
    // Fires two prompt events past the current count, while the key is going out, and records
    // whether Port was enabled at that moment.
    t.prompts.atEvents(t.prompts.eventCount() + 2, [&] {
        portEnabled = child<QPushButton>(&dialog, "Port")->isEnabled();
        // Should a port dialog open, it switches to COM2.
        QTimer::singleShot(0, [] {
            if (auto *port = qobject_cast<PortSelectionDialog *>(QApplication::activeModalWidget())) {
                child<QRadioButton>(port, "Option4")->click();
                QTest::mouseClick(child<QPushButton>(port, "Done"), Qt::LeftButton);
            }
        });
        for (const char *name : {"Port", "TryIt", "Stop", "Save", "Quit"})
            QTest::mouseClick(child<QPushButton>(&dialog, name), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(&dialog, "Option2"), Qt::LeftButton);
        QTest::mouseClick(dialog.box(0), Qt::LeftButton);
    });
    // In try-it mode a box click sends that key; the callback above runs while it does.
    QTest::mouseClick(dialog.box(9), Qt::LeftButton);

    QByteArray seen;
    // No open or close may appear, and the serial bytes put together must match one key's frame
    // exactly, so none of the mid-send clicks reached the port.
    for (const PortLog::Entry &e : t.log.entries) {
        EXPECT_NE(e.kind, PortLog::Kind::SerialClose);
        EXPECT_NE(e.kind, PortLog::Kind::SerialOpen);
        if (e.kind == PortLog::Kind::Serial)
            seen += e.bytes;
    }
    EXPECT_EQ(seen, QByteArray("\x01\x93\x92\x93\x91\x90\x91", 7));
    EXPECT_FALSE(portEnabled);
    // Port 1 in the profile and the port still open show that the queued COM2 choice never
    // applied.
    EXPECT_EQ(t.program.profile().DataPort, 1);
    EXPECT_TRUE(t.serial.isOpen());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(t.program.keySetup.tryIt);
    EXPECT_TRUE(child<QListWidget>(&dialog, "List1")->isVisible());
    // The key out, the controls are back.
    EXPECT_TRUE(child<QPushButton>(&dialog, "Port")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&dialog, "Stop")->isEnabled());
    // The window's command lock is released once the key is out.
    EXPECT_FALSE(t.program.window.commandsLocked);
}

// "Port" opens the port dialog modally and the editor takes its choice after it.
TEST(KeySetupDialogTest, PortButtonSwitchesToTheChosenSerialPort)
{
    Gold t;
    KeySetupDialog dialog(t.program, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Runs once Port's modal is active: it checks that Option1 starts checked for the golden
    // profile, then picks Option4 and types a delay of 75.
    QTimer::singleShot(0, [&] {
        auto *port = qobject_cast<PortSelectionDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(port);
        EXPECT_TRUE(child<QRadioButton>(port, "Option1")->isChecked());
        child<QRadioButton>(port, "Option4")->click();
        QLineEdit *delay = child<QLineEdit>(port, "DelayFactor");
        delay->clear();
        QTest::keyClicks(delay, "75");
        QTest::mouseClick(child<QPushButton>(port, "Done"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "Port"), Qt::LeftButton);
    // After Done, the profile holds port 2 and delay 75, and the serial port is open on port 2.
    EXPECT_EQ(t.program.profile().DataPort, 2);
    EXPECT_EQ(t.program.profile().DelayFactor, 75);
    EXPECT_TRUE(t.serial.isOpen());
    EXPECT_EQ(t.serial.commPort(), 2);
}

TEST(KeySetupDialogTest, PortDialogShowsTheChoiceAndRefusesABadDelay)
{
    // A bare TestProgram and a PortSelection are used here, without the key editor.
    TestProgram t;
    PortSelection selection;
    t.program.profile().DataPort = 632;
    t.program.profile().DelayFactor = 120;
    // activate loads DataPort and DelayFactor into the selection; with DataPort 632 the dialog
    // checks Option2.
    selection.activate(t.program.profile());
    PortSelectionDialog dialog(selection, t.prompts, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Select Printer Port");
    EXPECT_TRUE(child<QRadioButton>(&dialog, "Option2")->isChecked());
    EXPECT_EQ(child<QRadioButton>(&dialog, "Option2")->text(), "LPT2 at Hex 278");
    QLineEdit *delay = child<QLineEdit>(&dialog, "DelayFactor");
    EXPECT_EQ(delay->text(), "120");

    child<QRadioButton>(&dialog, "Option6")->click();
    // An option click sets selected at once, before Done.
    EXPECT_EQ(selection.selected, 6);
    delay->clear();
    QTest::keyClicks(delay, "65000");
    // 65000 is refused with a single message and the dialog stays open; 0 is then accepted and
    // stored as the text "0".
    QTest::mouseClick(child<QPushButton>(&dialog, "Done"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.prompts.messages(), QStringList{"Choose values between 0 and 65000"});
    delay->clear();
    QTest::keyClicks(delay, "0");
    QTest::mouseClick(child<QPushButton>(&dialog, "Done"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(selection.delayFactor, "0");
}

TEST(KeySetupDialogTest, ModeDefaultsDialogRefillsOnShowAndSaves)
{
    Gold t;
    ModeDefaultsDialog dialog(t.program, nullptr);
    // The row is edited after the dialog is constructed; show refills from the profile, so
    // lower(0) reads 29 and the edit is gone.
    t.program.modeDefaults.rows[0].lower = "unsaved";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "GOLD AM/NFM/WFM Default Ranges");
    EXPECT_EQ(dialog.lower(0)->text(), "29");
    EXPECT_EQ(dialog.mode(2)->currentText(), "WFM");
    EXPECT_EQ(dialog.width(), 640);

    QTest::keyClicks(dialog.lower(13), "400");
    QTest::keyClicks(dialog.upper(13), "420");
    dialog.mode(13)->setCurrentIndex(dialog.mode(13)->findText("NFM"));
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the dialog
    // reads the choice from that signal.
    emit dialog.mode(13)->activated(dialog.mode(13)->currentIndex());
    QTest::mouseClick(child<QPushButton>(&dialog, "Save"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // NFM is stored as mode 2 and the lower bound as the double 400.0.
    EXPECT_EQ(t.program.profile().ModeRanges[13].mode, 2);
    EXPECT_EQ(t.program.profile().ModeRanges[13].lower, QVariant(400.0));
}

TEST(KeySetupDialogTest, ControlPanelRendersTheGridAndPressesKeys)
{
    Gold t;
    ControlPanelWindow panel(t.program, nullptr);
    panel.showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.windowTitle(), "GOLD Control Panel");
    const QList<QPushButton *> buttons = panel.buttons();
    // The golden keypad has six buttons, and button 1 is hidden.
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[2]->text(), "PRI");
    EXPECT_FALSE(buttons[1]->isVisible());
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_EQ(panel.centralWidget()->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    // Buttons side by side with the gap between them; the window of a 2x5 panel.
    EXPECT_EQ(buttons[1]->x() - buttons[0]->x(), buttons[4]->x() - buttons[3]->x());
    // Row spacing is the button height plus 170, scaled by the window's vertical logical DPI over
    // 1440.
    EXPECT_EQ(buttons[3]->y(),
              buttons[2]->y() + (ControlPanelModel::ButtonHeight + 170) * panel.logicalDpiY() / 1440);

    // One click on PRI sends a single press, decoded from the logged parallel traffic as key index
    // 27.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    const DecodedTraffic traffic = decodeParallel(t.log, 888);
    ASSERT_EQ(traffic.presses.size(), 1u);
    EXPECT_EQ(traffic.presses[0].index, 27);

    // "New" asks for two numbers; the answers 1 and 3 give a 1x3 layout of 3 buttons on red in
    // layout-definition mode.
    t.prompts.answerInput("1");
    t.prompts.answerInput("3");
    child<QAction>(&panel, "mnu_new")->trigger();
    EXPECT_EQ(panel.windowTitle(), "DEFINE KEYPAD LAYOUT MODE");
    EXPECT_EQ(panel.buttons().size(), 3);
    EXPECT_EQ(panel.centralWidget()->palette().color(QPalette::Window), QColor(255, 0, 0));
    child<QAction>(&panel, "mnu_exit")->trigger();
    EXPECT_FALSE(panel.isVisible());
}

// The menu entries open the editor and the panel.
TEST(KeySetupDialogTest, MenuEntriesOpenTheEditorAndThePanel)
{
    Gold t;
    ShownMainWindow window(t.program);
    QString title;
    // The callback is registered before the trigger, which returns only after Quit closes the
    // dialog.
    whenModalShows<KeySetupDialog>([&](KeySetupDialog *dialog) {
        title = dialog->windowTitle();
        QTest::mouseClick(child<QPushButton>(dialog, "Quit"), Qt::LeftButton);
    });
    window.findChild<QAction *>("mnu_configure")->trigger();
    EXPECT_EQ(title, "GOLD Key Matrix Assignments and Setup");
    // Quitting resets the editor's loaded flag.
    EXPECT_FALSE(t.program.keySetup.loaded);

    window.findChild<QAction *>("mnu_keypad")->trigger();
    // The panel is a child of the main window, so the test finds it rather than creating it.
    auto *panel = window.findChild<ControlPanelWindow *>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "GOLD Control Panel");
    panel->close();
    EXPECT_FALSE(panel->isVisible());
}

// A layout defined with "New" and closed with the frame's close button is
// thrown away at once: a save from another editor keeps the file's keypad.
// While a walk runs the "Define" menu is disabled.
TEST(KeySetupDialogTest, ControlPanelClosedThroughTheFrameDropsItsNewLayout)
{
    Gold t;
    // A snapshot of the profile taken before any change, compared after the other editor saves.
    const QByteArray before = t.profile();
    ControlPanelWindow panel(t.program, nullptr);
    panel.showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The answers 4 and 6 give a 4x6 layout of 24 buttons.
    t.prompts.answerInput("4");
    t.prompts.answerInput("6");
    child<QAction>(&panel, "mnu_new")->trigger();
    ASSERT_EQ(panel.buttons().size(), 24);
    // close() brings back the six saved buttons and the profile's title.
    panel.close();
    EXPECT_EQ(panel.buttons().size(), 6);
    EXPECT_EQ(panel.windowTitle(), "GOLD Control Panel");

    ModeDefaultsDialog modes(t.program, nullptr);
    modes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modes));
    // Saving from the mode defaults editor rewrites the profile, and the comparison shows the
    // dropped layout is not in it.
    QTest::mouseClick(child<QPushButton>(&modes, "Save"), Qt::LeftButton);
    EXPECT_EQ(t.profile(), before);

    QMenu *define = child<QMenu>(&panel, "mnu_define");
    EXPECT_TRUE(define->isEnabled());
    // commandsLocked followed by notify disables the Define menu and the keypad buttons; clearing
    // it and notifying again enables Define.
    t.program.window.commandsLocked = true;
    t.program.window.notify();
    EXPECT_FALSE(define->isEnabled());
    EXPECT_FALSE(panel.buttons()[0]->isEnabled());
    t.program.window.commandsLocked = false;
    t.program.window.notify();
    EXPECT_TRUE(define->isEnabled());
}
