#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Program;

// The key setup editor's working copy of the keyboard map: what its boxes,
// lists and labels hold. The profile writer and the sequence audit read the
// keyboard map from here, not from the program-wide values, so an edit that
// was not saved yet is what gets written.
class KeySetupModel
{
public:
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

    // What opening the editor does: counts and special keys from memory, key
    // names and sequences from the profile file of the active model. False
    // when the file has no keyboard section (the boxes stay empty). Throws
    // RunError when the file cannot be read; the model then stays unloaded.
    bool load(Program &program);

    // Fills the boxes and lists from "[Keyboard Map Section]" of the file by
    // field reading; "/" leaves a box empty. False when the section is missing.
    // Throws RunError.
    bool loadFromProfile(const QString &path);

    // Back to the state of an editor that was never opened.
    void unload();
};
