/*
 * Tests the line diagnostics tool, which turns eight bit boxes into one byte and writes it to the
 * chosen port: a parallel port at an address, or a serial port with the bits reversed. Recorded
 * wires the tool to ports that only log what they do, so tests can read back addresses, values,
 * sent bytes and open and close events in order. Devices wires in a real serial port whose device
 * comes from a COMn setting, and drives it against a pseudo terminal or a device that cannot open.
 * Tests call start() before choosing options or clicking, and the last test checks that the window
 * forwards radio and box clicks to the tool.
 */
#include "linediag/LineDiagnostics.h"
#include "linediag/DiagForm.h"

#include "base/SettingsStore.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/PseudoTerminal.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

// Option numbers passed to chooseOption; they follow the order of the radio buttons listed in the
// window test, where option 0 is the port at hex 3BC.
constexpr int lpt378 = 1, lpt278 = 2, com1 = 3, com2 = 4, com3 = 5, com4 = 6;

// Members are built in declaration order, so the log exists before the two recording ports that
// hold it, and the ports and prompts exist before the tool that is given them.
struct Recorded
{
    PortLog log;
    ScriptedPrompts prompts;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    LineDiagnostics diag{serial, parallel, prompts};

    // Filters the shared log by kind, keeping the order in which the entries were written.
    std::vector<PortLog::Entry> entries(PortLog::Kind kind) const
    {
        std::vector<PortLog::Entry> out;
        for (const auto &e : log.entries)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
};

// Clicks boxes so that exactly `on` are checked, and returns nothing; the
// last click's byte is what the port holds.
void check(LineDiagnostics &diag, const std::vector<int> &on)
{
    diag.setBit(3, true); // a click that is undone below when box 3 is not wanted
    for (int bit = 0; bit < 8; ++bit) {
        const bool wanted = std::find(on.begin(), on.end(), bit) != on.end();
        // Only boxes whose state differs are clicked, except box 3, which is clicked every time to
        // settle the forced click above; so even an empty `on` writes one byte, 0, which the write
        // assertions below need.
        if (bit == 3 || wanted != diag.bit(bit))
            diag.setBit(bit, wanted);
    }
}

} // namespace

TEST(LineDiagnostics, StartsOnTheParallelPortAt378AndWritesNothing)
{
    Recorded r;
    r.diag.start();
    // 888 is hex 378, the parallel address the tool starts on; start() alone neither writes a byte
    // nor prompts.
    EXPECT_EQ(r.diag.portValue(), 888);
    EXPECT_TRUE(r.log.entries.empty());
    EXPECT_TRUE(r.prompts.calls().empty());
    EXPECT_EQ(r.diag.caption(0), QStringLiteral("D0 - DB25 Pin 2"));
}

TEST(LineDiagnostics, CaptionsFollowThePortKind)
{
    const QStringList parallel = {"D0 - DB25 Pin 2", "D1 - DB25 Pin 3", "D2 - DB25 Pin 4", "D3 - DB25 Pin 5",
                                  "D4 - DB25 Pin 6", "D5 - DB25 Pin 7", "D6 - DB25 Pin 8", "D7 - DB25 Pin 9"};
    const QStringList serial = {"D7 - U2 Pin 13", "D6 - U2 Pin 12", "D5 - U2 Pin 11", "D4 - U2 Pin 10",
                                "D3 - U2 Pin 9",  "D2 - U2 Pin 8",  "D1 - U2 Pin 7",  "D0 - U2 Pin 6"};
    Recorded r;
    r.diag.start();
    // Serial first, then back to parallel, so the captions are shown switching both ways; the
    // serial captions run from D7 at the first box down to D0, the mirror of the parallel ones.
    for (const auto &[option, captions] : {std::pair{com2, serial}, std::pair{lpt278, parallel}}) {
        r.diag.chooseOption(option);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(r.diag.caption(i), captions[i]) << option << " " << i;
    }
}

TEST(LineDiagnostics, TheBoxesFormTheByteReversedOnTheSerialPath)
{
    // Each case gives the wanted boxes and the byte expected on each path; on the serial path box
    // i sets bit 7 - i, so boxes {1, 2} give 2 + 4 = 6 in parallel but 64 + 32 = 96 serially,
    // while a symmetric set such as {0, 7} gives 129 both ways.
    const struct
    {
        std::vector<int> boxes;
        int parallel, serial;
    } cases[] = {
        {{}, 0, 0}, {{0, 1, 2, 3, 4, 5, 6, 7}, 255, 255}, {{0}, 1, 128}, {{0, 7}, 129, 129}, {{1, 2}, 6, 96},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parallel);
        Recorded r;
        r.diag.start();
        r.diag.chooseOption(lpt278);
        check(r.diag, c.boxes);
        const auto writes = r.entries(PortLog::Kind::Parallel);
        ASSERT_FALSE(writes.empty());
        // 632 is hex 278, the address of the option chosen just above.
        EXPECT_EQ(writes.back().address, 632);
        EXPECT_EQ(writes.back().value, c.parallel);
        EXPECT_TRUE(r.entries(PortLog::Kind::Serial).empty());

        r.diag.chooseOption(com1);
        // Choosing a serial port does not send the current byte, so one click that changes nothing
        // is needed to get exactly one serial write of the same boxes.
        r.diag.setBit(0, r.diag.bit(0)); // a click that leaves the boxes as they are
        const auto sent = r.entries(PortLog::Kind::Serial);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes, QByteArray(1, char(c.serial)));
        EXPECT_TRUE(r.prompts.calls().empty());
    }
}

TEST(LineDiagnostics, ASerialChoiceClosesTheOpenPortFirstAndAParallelOneLeavesItOpen)
{
    Recorded r;
    r.diag.start();
    // Expected events: COM1 opens; COM2 closes it and opens again; the parallel choice logs
    // neither, so the serial port stays open while the address moves back to 888.
    r.diag.chooseOption(com1);
    EXPECT_EQ(r.serial.commPort(), 1);
    r.diag.chooseOption(com2);
    EXPECT_EQ(r.serial.commPort(), 2);
    EXPECT_TRUE(r.serial.isOpen());
    r.diag.chooseOption(lpt378);
    EXPECT_TRUE(r.serial.isOpen());
    EXPECT_EQ(r.diag.portValue(), 888);

    std::vector<PortLog::Kind> kinds;
    for (const auto &e : r.log.entries)
        if (e.kind == PortLog::Kind::SerialOpen || e.kind == PortLog::Kind::SerialClose)
            kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<PortLog::Kind>{PortLog::Kind::SerialOpen, PortLog::Kind::SerialClose,
                                                 PortLog::Kind::SerialOpen}));
    // Changing the port does not resend the byte.
    EXPECT_TRUE(r.entries(PortLog::Kind::Serial).empty());
}

namespace {

struct Devices
{
    QTemporaryDir dir;
    // Settings live in a file under the temporary directory, so each Devices starts with no COMn
    // setting and leaves none behind.
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    ScriptedPrompts prompts;
    PortLog log;
    DeviceSerialPort serial{settings};
    RecordingParallelPort parallel{log};
    LineDiagnostics diag{serial, parallel, prompts};

    // Stores the device path under key COMn in the "Ports" group, where the serial port looks up
    // the device for COM n.
    void setCom(int n, const QString &device)
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"),
                             QStringLiteral("COM%1").arg(n), device);
    }
};

} // namespace

TEST(LineDiagnostics, ClicksReachAPseudoTerminalAt9600EightNOne)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    Devices d;
    d.setCom(2, pty.slaveName()); // found through Dialoom's own "Ports" settings
    d.diag.start();
    d.diag.chooseOption(com2);
    ASSERT_TRUE(d.serial.isOpen()) << d.prompts.messages().join(u'\n').toStdString();

    termios t{};
    // Reads the line settings from the slave side to confirm 9600 baud, 8 data bits, no parity and
    // one stop bit.
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);

    // Bytes arrive reversed: box 0 alone is 0x80, adding box 7 gives 0x81, and clearing box 0
    // leaves 0x01, since each click sends the whole current byte.
    d.diag.setBit(0, true);
    EXPECT_EQ(pty.read(500), QByteArray(1, char(0x80)));
    d.diag.setBit(7, true);
    EXPECT_EQ(pty.read(500), QByteArray(1, char(0x81)));
    d.diag.setBit(0, false);
    EXPECT_EQ(pty.read(500), QByteArray(1, char(0x01)));
    EXPECT_TRUE(d.prompts.calls().empty());
}

TEST(LineDiagnostics, ASerialPortThatCannotOpenIsToldAndClicksAreRefusedOnce)
{
    const struct
    {
        int option;
        QString device;
    } cases[] = {{com3, QStringLiteral("/nonexistent/ttyUSB7")}, {com4, QStringLiteral("/dev/null")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        Devices d;
        // Maps the option number to its COM number: com3 is option 5, so 5 - 3 + 1 = 3.
        d.setCom(c.option - com1 + 1, c.device);
        d.diag.start();
        d.diag.chooseOption(c.option);
        // Even with the open failing, portValue holds the COM number and the captions switch to
        // the serial layout.
        EXPECT_EQ(d.diag.portValue(), c.option - com1 + 1);
        EXPECT_EQ(d.diag.caption(0), QStringLiteral("D7 - U2 Pin 13"));
        ASSERT_EQ(d.prompts.messages().size(), 1);
        const QString told = d.prompts.messages()[0];
        // The message begins with a fixed text and names the device, so the user sees which
        // configured path failed.
        EXPECT_TRUE(told.startsWith(QStringLiteral("COM Port Error "))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.device)) << told.toStdString();

        // The first click says why nothing went out; the next ones keep quiet.
        d.diag.setBit(0, true);
        d.diag.setBit(1, true);
        // Two clicks add only one message, equal to the first, so the refusal is repeated once and
        // then stays silent.
        ASSERT_EQ(d.prompts.messages().size(), 2);
        EXPECT_EQ(d.prompts.messages()[1], told);
        // A parallel port works on regardless.
        d.diag.chooseOption(lpt378);
        d.diag.setBit(2, true);
        // Only parallel writes reach this log, as the serial port here does not record; the value
        // 7 is boxes 0, 1 and 2 (1 + 2 + 4), so boxes clicked while the serial port was refused
        // were kept.
        ASSERT_EQ(d.log.entries.size(), 1u);
        EXPECT_EQ(d.log.entries[0].value, 7);
    }
}

TEST(LineDiagnostics, TheWindowShowsTheToolAndForwardsClicks)
{
    Recorded r;
    DiagForm form(r.diag);
    form.load();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dialoom Parallel Interface Diagnostics"));
    const auto *frame = form.findChild<QGroupBox *>(QStringLiteral("LPT"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("LPT:"));
    QStringList options;
    for (const auto *option : frame->findChildren<QRadioButton *>())
        options << option->text();
    EXPECT_EQ(options, QStringList({"LPT1 at Hex 3BC", "LPT1 at Hex 378", "LPT2 at Hex 278", "COM1", "COM2",
                                    "COM3", "COM4"}));
    // Port1 starts checked, matching the tool's start on the 378 address, and showing the window
    // writes nothing.
    EXPECT_TRUE(form.findChild<QRadioButton *>(QStringLiteral("Port1"))->isChecked());
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("Version 6.1"));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Select the bits that you want to turn on."));
    const auto actions = form.menuBar()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Exit"));
    auto *bit0 = form.findChild<QCheckBox *>(QStringLiteral("Bit0"));
    EXPECT_EQ(bit0->text(), QStringLiteral("D0 - DB25 Pin 2"));
    EXPECT_TRUE(r.log.entries.empty());

    // Port3 is the COM1 option, so the first caption turns serial and a click on box 0 sends the
    // reversed byte 0x80 through the recording serial port.
    form.findChild<QRadioButton *>(QStringLiteral("Port3"))->click();
    EXPECT_EQ(bit0->text(), QStringLiteral("D7 - U2 Pin 13"));
    bit0->click();
    ASSERT_EQ(r.entries(PortLog::Kind::Serial).size(), 1u);
    EXPECT_EQ(r.entries(PortLog::Kind::Serial)[0].bytes, QByteArray(1, char(0x80)));
}
