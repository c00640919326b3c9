/*
 * Drives the key setup editor as a set of mode flags over the keyboard map's working copy. Record,
 * capture and TryIt each switch off the buttons that would conflict and set their mode; a box
 * click then appends the key name to each recording sequence, fills a captured special key, or
 * sends the key to the scanner. Stop restores everything. While a key is being sent, pressing is
 * set and nearly every entry point returns at once. Save refuses entries the profile file could
 * not read back, writes the profile, re-reads the map and closes the editor through unload.
 */
#include "app/KeySetupModel.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/SerialPort.h"
#include "profile/KeyboardAudit.h"
#include "store/CommandLock.h"

#include <initializer_list>

namespace {

// Indexed by Sequence, so the order must stay Channel, Scan, Priority.
const char *const alreadyRecording[] = {
    "You are already in the Channel Programming mode. Press \"Stop\" to end.",
    "You are already in the Search Range Programming mode. Press \"Stop\" to end.",
    "You are already in the Priority Sequence Programming mode. Press \"Stop\" to end.",
};

const char *const recordInstruction[] = {
    "RECORD mode. Click on the boxes as you would to program a new frequency into one of the channels on your radio. You can include the Lockout and Delay functions in this sequence.",
    "RECORD mode. Click on the boxes as you would to program a new scan range into your radio.",
    "RECORD mode. Click on the boxes as you would to program a new Priority Programming Sequence into your radio.",
};

// This array and captureInstruction are indexed by SpecialKey, so both follow Mode, PriorityKey,
// Lockout, Delay.
const char *const captureName[] = {"Mode", "Priority", "Lockout", "Delay"};

const char *const captureInstruction[] = {
    "Click on the key that causes your radio to set the AM/FM/WFM Mode. Select an unused key if your scanner does not have such a key.",
    "Click on the key that causes your radio to set the PRIORITY channel. Select an unused key if your scanner does not have such a key.",
    "Click on the key that causes your radio to set the LOCKOUT channel. Select an unused key if your scanner does not have such a key.",
    "Click on the key that causes your radio to DELAY on a channel. Select \".\" if your decimal key provides this function. Select an unused key if your scanner does not have such a key.",
};

// A count the profile can hold and the banks can be divided by: 1 to 32767.
bool isCount(const QString &text)
{
    if (!IsNumeric(text))
        return false;
    const double value = val(text);
    // The value must equal its integer truncation and lie in range, so 12 passes while 12.5 and
    // 40000 fail.
    return value == double(qint64(value)) && value >= 1 && value <= 32767;
}

} // namespace

KeySetupModel::KeySetupModel()
{
    // std::array value-initialises to false, so every button is switched on here.
    enabled.fill(true);
}

bool KeySetupModel::load(Program &program)
{
    // The previous map and modes are cleared first, so nothing from an earlier load survives one
    // that fails partway.
    unload();
    return loadFrom(program.profile(), ActiveProfile(program).path());
}

void KeySetupModel::unload()
{
    clear();
    selected = Channel;
    // pressing is cleared before Stop because Stop returns at once while it is set.
    pressing = false;
    Stop();
    instruction.clear();
}

QString KeySetupModel::openingInstruction()
{
    return QStringLiteral(
        "Type the names of the keys in the X,Y coordinates to indicate how you have wired the interface to the radio. Use \".\" if your decimal key also provides the delay function. Do not type \"DECIMAL\"");
}

void KeySetupModel::open(Program &program)
{
    UserPrompts &prompts = program.prompts();
    const QString setupError = QStringLiteral(
        "An error occurred while loading the setup form. The configuration file for this scanner may be corrupt. Do you want to know more about this error?");
    try {
        // A missing keyboard map section is turned into a RunError, so it and a read failure end
        // in the same question to the user.
        if (!load(program)) {
            prompts.show(ProfileFile::keyboardMapMissingMessage(program.profile().ActiveScanner));
            ActiveProfile(program).ReadKeyboardMap();
            throw RunError(RunError::General, QStringLiteral("The profile has no [Keyboard Map Section]: ") +
                                                  ActiveProfile(program).path());
        }
    } catch (const RunError &e) {
        askAboutError(prompts, e, setupError, QStringLiteral("Setup Error"), UserPrompts::Icon::Question);
    }
    // Open with whatever was filled; a save then writes a complete section.
    loaded = true;
    selected = Channel;
    instruction = openingInstruction();
}

QStringList &KeySetupModel::list(Sequence sequence)
{
    switch (sequence) {
    case Scan: return scanSequence;
    case Priority: return prioritySequence;
    case Channel: break;
    }
    return channelSequence;
}

void KeySetupModel::disable(std::initializer_list<Button> buttons)
{
    for (Button b : buttons)
        enabled[b] = false;
}

void KeySetupModel::startRecordingLook()
{
    boxesReadOnly = true;
    boxesRed = true;
}

void KeySetupModel::Record(Program &program)
{
    if (pressing)
        return;
    // Save and Cancel stay off until Stop in both branches, so neither can close the editor during
    // a recording.
    disable({SaveButton, CancelButton});
    const Sequence s = selected;
    if (recording[s]) {
        program.prompts().show(QLatin1String(alreadyRecording[s]));
    } else {
        // Recording the channel sequence also switches off the mode-key capture, port and
        // mode-defaults buttons; the other sequences leave those on.
        if (s == Channel)
            disable({ModeKeyButton, PriorityKeyButton, LockOutKeyButton, DelayKeyButton, TryItButton,
                     SetModeDefaultsButton, PortButton});
        else
            disable({PriorityKeyButton, LockOutKeyButton, DelayKeyButton, TryItButton});
        startRecordingLook();
        // Recording starts the sequence over, discarding its earlier steps.
        list(s).clear();
        recording[s] = true;
        frameRed = true;
    }
    // Set in both branches, so a repeated Record shows the recording instruction again.
    instruction = QLatin1String(recordInstruction[s]);
}

void KeySetupModel::capture(Program &program, SpecialKey key)
{
    if (pressing)
        return;
    if (capturing[key]) {
        program.prompts().show(QStringLiteral("You are already in the ") + QLatin1String(captureName[key]) +
                               QStringLiteral(" Key Programming mode. Press \"Stop\" to end."));
    } else {
        disable({RecordButton, TryItButton, PortButton, SetModeDefaultsButton, SaveButton, CancelButton});
        const Button captureButtons[] = {ModeKeyButton, PriorityKeyButton, LockOutKeyButton, DelayKeyButton};
        // Relies on captureButtons following the SpecialKey order; only the chosen key's own
        // button stays on.
        for (int k = 0; k < 4; ++k)
            if (k != key)
                enabled[captureButtons[k]] = false;
        startRecordingLook();
        capturing[key] = true;
    }
    instruction = QLatin1String(captureInstruction[key]);
}

void KeySetupModel::clickBox(Program &program, int index)
{
    // Out-of-range indexes and clicks during a key send are ignored.
    if (index < 0 || index >= int(keyNames.size()) || pressing)
        return;
    const QString t = keyNames[std::size_t(index)];
    // A box without a name is no key: as a step it would stop a download.
    if (!t.isEmpty())
        append(t);

    struct Capture
    {
        SpecialKey key;
        QString &label;
        QString &memory;
    };
    // Each capture writes the box's name as shown into the editor label and its trimmed form into
    // the profile field the program uses.
    const Capture captures[] = {
        {Mode, modeKey, program.profile().ModeKey},
        {Lockout, lockoutKey, program.profile().LockoutKey},
        {Delay, delayKey, program.profile().DelayKey},
        {PriorityKey, priorityKey, program.profile().PriorityKey},
    };
    for (const Capture &c : captures) {
        if (capturing[c.key]) {
            c.label = t;
            c.memory = t.trimmed();
            // Stop ends every mode, tryIt included, so a click that completes a capture is not
            // also sent to the scanner.
            Stop();
        }
    }

    if (tryIt) {
        // The serial path lets events run while the key is held: nothing
        // else may reach the port or the editor until its bytes are out.
        pressing = true;
        {
            // The lock is scoped so it is released before pressing is cleared.
            CommandLock lock(program.window, program.prompts());
            KeyMatrixDriver(program.profile(), program.devices(), program.run()).SendKeyCode(index);
        }
        pressing = false;
    }
}

void KeySetupModel::append(const QString &step)
{
    if (pressing)
        return;
    // A step goes to every sequence whose recording flag is set, not only to the selected one.
    for (int s = 0; s < 3; ++s)
        if (recording[s])
            list(Sequence(s)).append(step);
}

void KeySetupModel::AddDelay()
{
    append(QStringLiteral("Pause100mS"));
}

void KeySetupModel::EnterFreq()
{
    append(QStringLiteral("Enter Frequency"));
}

void KeySetupModel::Digits()
{
    append(QStringLiteral("Enter Channel"));
}

void KeySetupModel::TryIt()
{
    if (pressing)
        return;
    instruction = QStringLiteral("Use the boxes above to manually control your radio.");
    tryIt = true;
    // The boxes stop taking typed names, but clicks on them still reach clickBox and send keys.
    boxesReadOnly = true;
    disable({RecordButton, PriorityKeyButton, LockOutKeyButton, DelayKeyButton, TryItButton});
}

void KeySetupModel::Stop()
{
    if (pressing)
        return;
    // Restores the state of a freshly opened editor, but with an instruction line that lacks the
    // note about "DECIMAL".
    enabled.fill(true);
    boxesReadOnly = false;
    boxesRed = false;
    recording.fill(false);
    capturing.fill(false);
    tryIt = false;
    frameRed = false;
    instruction = QStringLiteral(
        "Type the names of the keys in the X,Y coordinates to indicate how you have wired the interface to the radio.");
}

QString KeySetupModel::badEntry() const
{
    // Read back field by field, a comma would split a name and a leading quote
    // would swallow the lines after it; a leading ";" would end a sequence.
    auto unreadable = [](const QString &name) {
        const QString field = name.trimmed();
        return name.contains(QLatin1Char(',')) || field.startsWith(QLatin1Char('"')) ||
               field.startsWith(QLatin1Char(';'));
    };
    const QString rule = QStringLiteral(
        " Key names may not contain a comma or begin with a double quote or \";\". Nothing was saved.");
    // Checks run in this order and the first failure is reported; X and Y come from an 8-wide
    // grid, so box 10 is X 2, Y 1.
    for (std::size_t i = 0; i < keyNames.size(); ++i)
        if (unreadable(keyNames[i]))
            return QStringLiteral("The key name \"%1\" at X,Y %2,%3 cannot be stored.")
                       .arg(keyNames[i])
                       .arg(i % 8)
                       .arg(i / 8) +
                   rule;
    for (const QString *label : {&modeKey, &priorityKey, &lockoutKey, &delayKey})
        if (unreadable(*label))
            return QStringLiteral("The special key \"%1\" cannot be stored.").arg(*label) + rule;
    const QString sequence = sequenceFault(*this);
    if (!sequence.isEmpty())
        return sequence + QStringLiteral(" Nothing was saved.");
    // Both counts pass isCount before anything is written, so the CInt conversions in Save get
    // whole numbers from 1 to 32767.
    if (!isCount(numberOfBanks))
        return QStringLiteral("Number of Banks must be a whole number from 1 to 32767. Nothing was saved.");
    if (!isCount(numberOfChannels))
        return QStringLiteral(
            "Number of Channels must be a whole number from 1 to 32767. Nothing was saved.");
    return QString();
}

bool KeySetupModel::Save(Program &program)
{
    if (pressing)
        return false;
    UserPrompts &prompts = program.prompts();
    const QString refusal = badEntry();
    // A refused entry leaves both the file and the editor untouched.
    if (!refusal.isEmpty()) {
        prompts.show(refusal);
        return false;
    }
    ActiveProfile profile(program);
    if (!profile.SaveProfile()) {
        // The editor stays open: closing it would throw away what was recorded.
        prompts.show(ProfileFile::saveFailedMessage());
        return false;
    }
    // The profile in memory is updated only after the file was written, so a failed write leaves
    // it as it was.
    program.profile().NumberOfChannels = CInt(numberOfChannels);
    program.profile().NumberOfBanks = CInt(numberOfBanks);
    program.profile().PriorityKey = priorityKey;
    program.profile().LockoutKey = lockoutKey;
    program.profile().DelayKey = delayKey;
    prompts.show(QStringLiteral("The keyboard map has been saved in ") + program.preferences().InstallPath +
                 program.profile().ActiveScanner + QStringLiteral(".dat."));

    // Re-reads the map from the file just written and, when that succeeds, the mode ranges too; if
    // the user declines to continue, the editor stays open.
    if (profile.ReadKeyboardMap()) {
        profile.ReadModeRanges();
    } else {
        const QString title = QStringLiteral("Error Intializing Keyboard Map");
        const auto answer =
            prompts.ask(title + QStringLiteral(". Press Yes to continue with initialization."), title,
                        UserPrompts::Buttons::YesNo, UserPrompts::Icon::Question);
        if (answer != UserPrompts::Answer::Yes)
            return false;
    }

    // During start-up no channel map is open yet; start-up lays the window out itself.
    if (!program.stores().channelMapSource.DatabaseName().isEmpty())
        program.window.showFirstPage();
    else
        program.window.resetPage();
    // unload closes the editor; each earlier false return leaves it open with its edits.
    unload();
    return true;
}

void KeySetupModel::Cancel()
{
    if (pressing)
        return;
    unload();
}

void KeySetupModel::applyPort(Program &program)
{
    // Closing the port under a held key would leave it down on the scanner.
    if (pressing)
        return;
    SerialPort &serial = program.serial();
    // The profile's port read flag is set before anything else, so it holds even when the port
    // then fails to open.
    program.profile().profileRead.port = true;
    try {
        // Data ports below 5 are handled as serial ports: the current one is closed before the
        // selection changes it, and only a serial port is opened afterwards.
        if (program.profile().DataPort < 5 && serial.isOpen())
            serial.close();
        if (port.selected >= 0 && port.selected < int(PortSelection::options.size()))
            program.profile().DataPort = PortSelection::options[std::size_t(port.selected)].dataPort;
        // The cast truncates the value val returns toward zero, so 2.7 becomes 2.
        program.profile().DelayFactor = std::int32_t(val(port.delayFactor));
        if (program.profile().DataPort < 5) {
            serial.setCommPort(program.profile().DataPort);
            if (!serial.isOpen())
                serial.open();
        }
    } catch (const RunError &e) {
        // A RunError from closing, configuring or opening the port ends here, with a question that
        // names the new data port.
        askAboutError(program.prompts(), e, PortSelection::openErrorQuestion(program.profile().DataPort),
                      initializationErrorTitle(), UserPrompts::Icon::Critical);
    }
}
