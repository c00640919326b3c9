#include "programming/SetPriority.h"

#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"

bool SetPriority(Program &program, const ChannelRecord &record)
{
    return !record.priority || PlayPrioritySequence(program, record);
}

bool SetPriority(Program &program)
{
    return SetPriority(program, currentChannelRecord(program));
}
