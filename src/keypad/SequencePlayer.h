#pragma once

#include <QString>

class Program;
struct ChannelRecord;
struct SearchRange;

// The recorded key sequences played for one record. All players share one
// walker; they differ only in the rules each command needs (which sequence,
// how the channel number is made, what a non-numeric frequency does, whether
// key results and special keys count, what follows the sequence).

// "Enter Channel" for a channel at a 0-based map position: position + 1, or on
// bank-prefixed models the selected bank tab's index followed by the place in
// that bank, at least two digits.
QString ChannelNumberText(const Program &program, int position);

// "Selected Channel to Scanner": refuses a non-numeric frequency and stops at
// the first key that fails, each with its message; plays the priority
// sequence afterwards when the scanner has a priority key. True when the
// sequence was played to its end.
bool PlaySelectedChannel(Program &program, const ChannelRecord &record);

// One channel of a bank download: a non-numeric frequency silently skips the
// rest of the channel; key results are not looked at. True when the sequence
// was played to its end.
bool PlayBankChannel(Program &program, const ChannelRecord &record);

// The priority sequence for a record, whatever its Priority (SetPriority decides).
void PlayPrioritySequence(Program &program, const ChannelRecord &record);

// The details dialog's preview: the shown frequency into the scanner's last
// channel, lockout and delay from the dialog's boxes. Does nothing for a
// frequency of "" or "Empty".
void PlayPreview(Program &program, const QString &frequency, bool lockout, bool delay);

// One search range through the scan sequence: the first "Enter Frequency"
// types the lower limit, every later one the upper limit. A range without a
// description stores nothing. "Enter Channel" types the number of the channel
// map's current record.
void PlaySearchRange(Program &program, const SearchRange &range);
