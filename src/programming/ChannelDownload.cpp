#include "programming/ChannelDownload.h"

#include "app/Program.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/SerialCommandProtocol.h"
#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"
#include "store/CommandLock.h"

ChannelDownload::ChannelDownload(Program &program) : m_program(program) {}

bool ChannelDownload::hasSelectedChannel() const
{
    DataSource &map = m_program.stores().channelMapSource;
    return map.hasRecordset() && map.Recordset().AbsolutePosition() >= 0;
}

void ChannelDownload::SelectedChannelToScanner()
{
    Program &p = m_program;
    if (!hasSelectedChannel())
        return;
    // The serial key path lets pending events run after every byte.
    const CommandLock lock(p.window, p.prompts());
    if (p.profile().ActiveScanner == QLatin1String("PRO64")) {
        SerialCommandProtocol(p).SendSerialDownload(DownloadKind::Channel);
        return;
    }
    try {
        PlaySelectedChannel(p, currentChannelRecord(p));
    } catch (const RunError &) {
        p.prompts().show(downloadFailedMessage());
    }
}
