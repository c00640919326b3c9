/*
 * Runs "Selected Channel to Scanner" for the channel map's current record. While holding the
 * command lock, it hands a PRO64 to SerialDownload; any other model gets its record read, a
 * progress run sized by DownloadTimer's dry play, a SentRecord mark and its keys played through
 * SequencePlayer. Returns true only when the whole channel went out.
 */
#include "programming/ChannelDownload.h"

#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/Devices.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/ChannelRecord.h"
#include "programming/DownloadProgress.h"
#include "programming/DownloadTimer.h"
#include "programming/SentRecord.h"
#include "programming/SequencePlayer.h"
#include "programming/SerialDownload.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

ChannelDownload::ChannelDownload(const ScannerProfile &profile, Devices &devices, RunState &run,
                                 Stores &stores, MainWindowModel &window, const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

bool ChannelDownload::hasSelectedChannel() const
{
    DataSource &map = m_stores.channelMapSource;
    // A negative position means the record set has no current record.
    return map.hasRecordset() && map.Recordset().AbsolutePosition() >= 0;
}

bool ChannelDownload::SelectedChannelToScanner()
{
    if (!hasSelectedChannel())
        return false;
    // The serial key path lets pending events run after every byte.
    const CommandLock lock(m_window, m_devices.prompts());
    // The PRO64 result comes straight from SerialDownload; none of the keypad steps below run for
    // it.
    if (m_profile.ActiveScanner == QLatin1String("PRO64")) {
        return SerialDownload(m_profile, m_devices, m_run, m_stores, m_window, m_preferences)
            .SendSerialDownload(DownloadKind::Channel);
    }
    try {
        const ChannelRecord record = currentChannelRecord(m_stores);
        const int tab = m_window.selectedBankTab;
        // A run of one channel. The window appears only when DownloadTimer's estimate exceeds a
        // second, and closes when `shown` leaves scope on any return or throw.
        DownloadProgress::Run shown(
            progress, QStringLiteral("Selected Channel to Scanner"), 1,
            DownloadTimer(m_profile, m_devices, m_stores, m_window).selectedChannel(record, tab));
        // No time has passed before the only channel, so the time left shown is the whole
        // estimate.
        shown.channel(QStringLiteral("Channel %1").arg(channelNumberText(m_profile, tab, record.position)),
                      0);
        SentRecord sent(m_preferences.InstallPath, m_profile.ActiveScanner, m_devices.prompts());
        sent.sending(record.position);
        // A failed play or an end request returns false before sent(), so the channel is not
        // recorded as sent.
        if (SequencePlayer(m_profile, m_devices, m_run, m_stores, m_window).playSelectedChannel(record) ==
                PlayResult::Failed ||
            m_run.endRequested())
            return false;
        sent.sent(record.position, SentChannel::keypad(record));
        return true;
    } catch (const RunError &) {
        m_devices.prompts().show(downloadFailedMessage());
        return false;
    }
}
