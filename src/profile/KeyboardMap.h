#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct ScannerProfile;

// The keyboard map as the key setup editor's boxes, lists and labels hold it.
// The profile writer and the sequence audit take the keyboard map from here,
// not from the program-wide values, so an edit that was not applied yet is
// what gets written.
struct KeyboardMap
{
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

    // True once the map has been filled.
    bool loaded = false;

    // Counts and special keys from `profile`, key names and sequences from the
    // profile file at `path`. False when the file has no keyboard section (the
    // boxes stay empty). Throws RunError when the file cannot be read. While
    // the profile's keyboard map was not read (the start-up repair), the
    // counts and special keys come from the file too.
    bool loadFrom(const ScannerProfile &profile, const QString &path);

    // Fills the boxes and lists from "[Keyboard Map Section]" of the file by
    // field reading; "/" leaves a box empty; with `counts`, also the counts
    // and special keys that follow, as far as the file holds them. False
    // when the section is missing. Throws RunError.
    bool loadFromProfile(const QString &path, bool counts = false);

    // Empty boxes, lists and labels; not loaded.
    void clear();
};
