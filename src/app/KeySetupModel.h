#pragma once

#include "profile/PortSelection.h"

#include <QString>
#include <QStringList>
#include <array>

class Program;

// The key setup editor's working copy of the keyboard map: what its boxes,
// lists and labels hold, and the editor's modes (recording a sequence,
// capturing a special key, trying keys). The profile writer and the sequence
// audit read the keyboard map from here, not from the program-wide values, so
// an edit that was not saved yet is what gets written. The Qt dialog only
// renders this and forwards clicks.
class KeySetupModel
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

    // Boxes 0 to 55 as typed; an empty box is a position without a key.
    std::array<QString, 56> keyNames;
    // The recorded lists List1, List2, List3: steps only, no terminator.
    QStringList channelSequence;
    QStringList scanSequence;
    QStringList prioritySequence;
    // "Number of Banks" and "Number of Channels" as typed.
    QString numberOfBanks;
    QString numberOfChannels;
    // The special-key labels as shown.
    QString modeKey;
    QString priorityKey;
    QString lockoutKey;
    QString delayKey;

    // True once the editor has been filled, shown or not.
    bool loaded = false;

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

    // What opening the editor does: counts and special keys from memory, key
    // names and sequences from the profile file of the active model. False
    // when the file has no keyboard section (the boxes stay empty). Throws
    // RunError when the file cannot be read; the model then stays unloaded.
    // While the program has not read the keyboard map (the start-up repair),
    // memory holds no counts or special keys: they come from the file too.
    bool load(Program &program);

    // Fills the boxes and lists from "[Keyboard Map Section]" of the file by
    // field reading; "/" leaves a box empty; with `counts`, also the counts
    // and special keys that follow, as far as the file holds them. False
    // when the section is missing. Throws RunError.
    bool loadFromProfile(const QString &path, bool counts = false);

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
