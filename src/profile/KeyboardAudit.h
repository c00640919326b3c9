#pragma once

#include <QString>

struct KeyboardMap;
struct ScannerProfile;
class UserPrompts;

// How the messages about a sequence name it; the channel, scan and priority
// sequences in the order the profile stores them.
struct SequenceNames
{
    const char *name;      // as the sentence names it
    const char *reprogram; // as the editor's option names it
};

inline constexpr SequenceNames sequenceNames[] = {
    {"channel sequence", "Channel Sequence"},
    {"scan sequence", "Scan Range Sequence"},
    {"priority sequence", "Priority Sequence"},
};

// The advice that ends every message about a sequence the profile cannot hold.
QString reprogramAdvice(const SequenceNames &names);

// Checks the key setup editor's three sequence lists against its key-name
// boxes before a profile is saved, loading the editor's map from `profile` and
// the profile file at `profilePath` when it was never loaded. At the first
// sequence that the profile cannot hold or the players cannot use, or the
// first step that names no box, it tells the user which sequence to record
// again and returns false.
bool AuditKeyboardMap(KeyboardMap &editor, const ScannerProfile &profile, const QString &profilePath,
                      UserPrompts &prompts);

// Why one of the editor's sequences cannot be saved: more than 24 steps, or
// an empty step. Empty when all three can.
QString sequenceFault(const KeyboardMap &editor);
