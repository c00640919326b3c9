#include "programming/SetPriority.h"

#include "keypad/ChannelRecord.h"
#include "keypad/SequencePlayer.h"

void SetPriority(Program &program, const ChannelRecord &record)
{
    if (record.priority)
        PlayPrioritySequence(program, record);
}

void SetPriority(Program &program)
{
    SetPriority(program, currentChannelRecord(program));
}
