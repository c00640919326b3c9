#pragma once

class SequencePlayer;
class Stores;
struct ChannelRecord;

// Makes the record the scanner's priority channel by playing the priority
// sequence, when the record's Priority is set; otherwise does nothing. False
// when a key of the sequence failed; the sequence stops there.
bool SetPriority(SequencePlayer &player, const ChannelRecord &record);
// The same for the channel map's current record.
bool SetPriority(SequencePlayer &player, Stores &stores);
