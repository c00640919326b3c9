#pragma once

#include "profile/KeyboardMap.h"
#include "profile/PortSelection.h"

#include <QString>
#include <QStringList>
#include <array>

class Program;

// The key setup editor: its working copy of the keyboard map (KeyboardMap)
// and the editor's modes (recording a sequence, capturing a special key,
// trying keys). The profile writer and the sequence audit read the keyboard
// map from here, so an edit that was not saved yet is what gets written. The
// Qt dialog only renders this and forwards clicks.
class KeySetupModel : public KeyboardMap
{
public:
    enum Sequence { Channel, Scan, Priority };
    enum SpecialKey { Mode, PriorityKey, Lockout, Delay };
    // The buttons whose enabling follows the modes.
    enum Button {
        RecordButton,
        ModeKeyButton,
        PriorityKeyButton,
        LockOutKeyButton,
        DelayKeyButton,
        TryItButton,
        PortButton,
        SetModeDefaultsButton,
        SaveButton,
        CancelButton,
        ButtonCount
    };

    // The editor's modes; all clear on opening and after "Stop".
    Sequence selected = Channel;
    std::array<bool, 3> recording{};
    std::array<bool, 4> capturing{};
    bool tryIt = false;
    std::array<bool, ButtonCount> enabled{};
    bool boxesReadOnly = false;
    bool boxesRed = false; // the recording look
    bool frameRed = false; // the " Programming Sequences " caption
    QString instruction;
    // True while Try It! sends a key: it holds the command lock, and every
    // other click of the editor is ignored until the key is out.
    bool pressing = false;

    PortSelection port;

    KeySetupModel();

    // What opening the editor does: the modes cleared and the map loaded from
    // the program's profile and the active model's file (see
    // KeyboardMap::loadFrom). Throws RunError when the file cannot be read;
    // the model then stays unloaded.
    bool load(Program &program);

    // Back to the state of an editor that was never opened.
    void unload();

    // Opening the dialog: fills it and tells the user what could not be read;
    // the editor is open with whatever was filled.
    void open(Program &program);

    QStringList &list(Sequence sequence);
    void selectSequence(Sequence sequence)
    {
        if (!pressing)
            selected = sequence;
    }

    void Record(Program &program);
    void capture(Program &program, SpecialKey key);
    void clickBox(Program &program, int index);
    // "Pause", "Enter Freq", "Enter Ch".
    void AddDelay();
    void EnterFreq();
    void Digits();
    void TryIt();
    void Stop();

    // "Save": true when the editor closes.
    bool Save(Program &program);
    // "Cancel": the editor closes and nothing is written.
    void Cancel();
    // Takes the port selection dialog's choice after it was closed.
    void applyPort(Program &program);

    // The opening instruction line.
    static QString openingInstruction();

private:
    void append(const QString &step);
    void startRecordingLook();
    void disable(std::initializer_list<Button> buttons);
    // A refusal message for what the profile file cannot hold; empty when all is well.
    QString badEntry() const;
};
