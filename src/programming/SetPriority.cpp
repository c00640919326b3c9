#include "programming/SetPriority.h"

#include "keypad/ChannelRecord.h"
#include "keypad/SequencePlayer.h"

bool SetPriority(Program &program, const ChannelRecord &record)
{
    return !record.priority || PlayPrioritySequence(program, record);
}

bool SetPriority(Program &program)
{
    return SetPriority(program, currentChannelRecord(program));
}
