/*
 * Plays the priority sequence only when Priority is set; the Stores overload takes the channel
 * map's current record.
 */
#include "programming/SetPriority.h"

#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"

bool SetPriority(SequencePlayer &player, const ChannelRecord &record)
{
    return !record.priority || player.playPrioritySequence(record);
}

bool SetPriority(SequencePlayer &player, Stores &stores)
{
    return SetPriority(player, currentChannelRecord(stores));
}
