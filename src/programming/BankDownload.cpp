/*
 * Sends channel-map banks to the scanner, one bank or all in turn, and estimates how long that
 * takes. DownLoadBank walks one bank from its first map position, playing each channel's keys
 * through SequencePlayer (on the PRO64, handing the bank to SerialDownload) and recording each
 * channel in a SentRecord. timing() walks the same channels with DownloadTimer to give each a
 * label and a start time. ProgressShown publishes that timing and the progress run through
 * m_timing and m_shown for the length of a command, so channelStarting can update the window while
 * DownLoadBank runs.
 */
#include "programming/BankDownload.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/Devices.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/ChannelRecord.h"
#include "programming/DownloadTimer.h"
#include "programming/DurationText.h"
#include "programming/MapWalk.h"
#include "programming/SentRecord.h"
#include "programming/SequencePlayer.h"
#include "programming/SerialDownload.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <optional>

BankDownload::BankDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                           MainWindowModel &window, const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

int BankDownload::firstChannel(int bank) const
{
    // With q = 12.5 (100 channels in 8 banks), bank 1 starts at 12.5, rounded to even 12, and bank
    // 3 at 37.5, rounded to 38.
    return int(roundHalfEven(m_window.channelsPerBank() * bank));
}

BankDownload::Result BankDownload::DownLoadBank(int bank, SentRecord *record)
{
    UserPrompts &prompts = m_devices.prompts();
    // Stays -1 until the bank's start is known, telling the error handler there is no position to
    // restore.
    int first = -1;
    try {
        RecordSet &records = m_stores.channelMapSource.Recordset();
        const double perBank = m_window.channelsPerBank();
        first = firstChannel(bank);
        // The walk below reads the current record, so it must start on the bank's first channel.
        records.setAbsolutePosition(first);
        // Cleared so a press from before this bank does not stop it at once.
        m_run.EscPressed = false;
        if (m_profile.ActiveScanner == QLatin1String("PRO64")) {
            SerialDownload serial(m_profile, m_devices, m_run, m_stores, m_window, m_preferences);
            // The serial run reports each channel through this hook, giving the same progress
            // updates as the key path.
            serial.beforeChannel = [this](int position) { channelStarting(position); };
            const bool sent = serial.SendSerialDownload(DownloadKind::Bank, record);
            // Back to the bank's first channel, whatever the serial run did to the current record.
            records.setAbsolutePosition(first);
            if (!sent)
                return Result::Failed;
            return m_run.EscPressed ? Result::Escaped : Result::Completed;
        }
        SequencePlayer player(m_profile, m_devices, m_run, m_stores, m_window);
        std::optional<SentRecord> own;
        // A bank run on its own keeps its record only for this call; a caller's record is shared
        // across banks.
        SentRecord &sent =
            record ? *record : own.emplace(m_preferences.InstallPath, m_profile.ActiveScanner, prompts);
        // With q = 12.5 the loop allows c up to 11.5, so 12 channels; q = 20 gives exactly 20.
        for (int c = 0; c <= perBank - 1; ++c) {
            const ChannelRecord record = currentChannelRecord(m_stores);
            channelStarting(record.position);
            sent.sending(record.position);
            const PlayResult played = player.playBankChannel(record);
            // A channel is recorded with its keys only when they played and the program is not
            // ending.
            if (played != PlayResult::Failed && !m_run.endRequested())
                sent.sent(record.position, SentChannel::keypad(record));
            // An ending program returns at once, before the failure and Esc checks reposition the
            // record.
            if (m_run.endRequested())
                return Result::Failed;
            if (played == PlayResult::Failed) {
                // The port has told the user; pressing on would only repeat it.
                records.setAbsolutePosition(first);
                return Result::Failed;
            }
            records.MoveNext();
            // Lets queued input, such as an Esc press, reach RunState before the next channel
            // starts.
            prompts.processEvents();
            if (m_run.EscPressed) {
                records.setAbsolutePosition(first);
                prompts.beep();
                return Result::Escaped;
            }
        }
        records.setAbsolutePosition(first);
        return Result::Completed;
    } catch (const RunError &e) {
        prompts.show(QStringLiteral("Error Downloading to Radio. Error Number ") +
                     QString::number(e.number()));
        // The error came before firstChannel gave a position.
        if (first < 0)
            return Result::Failed;
        try {
            m_stores.channelMapSource.Recordset().setAbsolutePosition(first);
        } catch (const RunError &) {
            // The bank does not exist in this map; the record stays where the error left it.
        }
        return Result::Failed;
    }
}

BankDownload::Timing BankDownload::timing(std::optional<int> bank)
{
    // Walks the channels in download order, adding DownloadTimer estimates; before holds the
    // running total as each channel starts, which the progress window uses as elapsed time.
    Timing t;
    DownloadTimer timer(m_profile, m_devices, m_stores, m_window);
    const bool serial = m_profile.ActiveScanner == QLatin1String("PRO64");
    int lastBank = -1;
    for (const MapWalk::Channel &c : MapWalk::allBanks(m_profile, m_stores, m_window)) {
        if (bank && c.bank != *bank)
            continue;
        if (serial && c.bank != lastBank) {
            // Each bank is a run of its own between the start and end commands.
            if (lastBank >= 0)
                t.total += timer.serialEnd();
            t.total += timer.serialStart();
        }
        lastBank = c.bank;
        const int position = c.record.position;
        // Stored before this channel's own time is added: channels of 300 and 450 ms get 0 and
        // 300, total 750 plus any serial commands.
        t.before.insert(position, t.total);
        if (serial) {
            t.labels.insert(position, QStringLiteral("Channel %1").arg(c.serialNumber));
            const QString frequency = c.record.frequency.toString();
            // A Skip channel sends no line, so it takes no time but still gets its label and
            // start.
            if (frequency != QLatin1String("Skip"))
                t.total += timer.serialChannel(c.serialNumber, frequency);
        } else {
            t.labels.insert(position,
                            QStringLiteral("Channel %1").arg(channelNumberText(m_profile, c.bank, position)));
            t.total += timer.bankChannel(c.record, c.bank);
        }
    }
    // Closes the last bank's run; no end is added when the walk found no channel.
    if (serial && lastBank >= 0)
        t.total += timer.serialEnd();
    return t;
}

std::optional<BankDownload::Timing> BankDownload::timingOrNone(std::optional<int> bank)
{
    try {
        // A failing walk yields none, so the command runs without progress and its question states
        // no length.
        return timing(bank);
    } catch (const RunError &) {
        // The download itself tells what is wrong with the map.
        return std::nullopt;
    }
}

// Without timing, the run gets no progress model, zero channels and zero time; with it, the timing
// is copied into m_timing for channelStarting.
BankDownload::ProgressShown::ProgressShown(BankDownload &download, const QString &title,
                                           const std::optional<Timing> &timing)
    : m_download(download), m_run(timing ? download.progress : nullptr, title,
                                  timing ? int(timing->before.size()) : 0, timing ? timing->total : 0)
{
    if (timing)
        m_download.m_timing = *timing;
    // Published for channelStarting until the destructor clears it, so no call reaches the run
    // after the command ends.
    m_download.m_shown = &m_run;
}

BankDownload::ProgressShown::~ProgressShown()
{
    m_download.m_shown = nullptr;
}

double BankDownload::duration(std::optional<int> bank)
{
    return timing(bank).total;
}

void BankDownload::channelStarting(int position)
{
    // Without a shown run nothing happens; a position the timing walk missed gets an empty label
    // and 0 ms.
    if (m_shown)
        m_shown->channel(m_timing.labels.value(position), m_timing.before.value(position));
}

bool BankDownload::confirm(const QString &question)
{
    UserPrompts::Message m;
    m.text = question;
    m.title = QStringLiteral("Download Bank");
    m.buttons = UserPrompts::Buttons::YesNo;
    m.icon = UserPrompts::Icon::Exclamation;
    m.systemModal = true;
    return m_devices.prompts().messageBox(m) == UserPrompts::Answer::Yes;
}

bool BankDownload::SelectedBankToScanner()
{
    UserPrompts &prompts = m_devices.prompts();
    if (!m_window.requireBanks())
        return false;
    if (!confirm(QStringLiteral(
            "You are about to begin a download of this entire bank. Once you start, pressing ESC will abort the operation. Do you want to continue?")))
        return false;
    if (focusChannelGrid)
        focusChannelGrid();
    // Held until the function returns, across the download and the completion message.
    const CommandLock lock(m_window, prompts);
    // Timed after the confirmation and only for the selected bank; AllBanksToScanner times first
    // so its question can state the length.
    const std::optional<Timing> t = timingOrNone(m_window.selectedBankTab);
    const ProgressShown shown(*this, QStringLiteral("Selected Bank to Scanner"), t);
    // A run stopped with Esc is still reported complete; a failed one is not.
    if (DownLoadBank(m_window.selectedBankTab) == Result::Failed || m_run.endRequested())
        return false;
    prompts.beep();
    UserPrompts::Message done;
    done.text = QStringLiteral("Download Complete");
    done.systemModal = true;
    prompts.messageBox(done);
    return true;
}

bool BankDownload::AllBanksToScanner()
{
    UserPrompts &prompts = m_devices.prompts();
    if (!m_window.requireBanks())
        return false;
    QString question = QStringLiteral(
        "You are about to begin a download of the entire scanner. Once you start, pressing ESC will abort the operation. Do you want to continue?");
    const std::optional<Timing> t = timingOrNone(std::nullopt);
    if (t)
        question += sendingTakesText(t->total);
    if (!confirm(question))
        return false;
    if (focusChannelGrid)
        focusChannelGrid();
    const CommandLock lock(m_window, prompts);
    const ProgressShown shown(*this, QStringLiteral("All Banks to Scanner"), t);
    // Opened once for the run: opening and closing it between two banks would
    // hold up the first key of the next.
    SentRecord record(m_preferences.InstallPath, m_profile.ActiveScanner, prompts);
    m_run.EscPressed = false;
    for (int b = 0; b < m_profile.NumberOfBanks; ++b) {
        // The bank downloaded is the tab's selection, so the tab is switched first and the window
        // shows the bank being sent.
        m_window.selectBankTab(b);
        prompts.processEvents();
        if (m_run.endRequested())
            return false;
        // Esc between banks resets the map to its first record and the tab to bank 1, and still
        // counts as success.
        if (m_run.EscPressed) {
            try {
                m_stores.channelMapSource.Recordset().MoveFirst();
            } catch (const RunError &) {
                // An empty map has no first record; the tab below still goes back to bank 1.
            }
            m_window.selectBankTab(0);
            prompts.beep();
            return true;
        }
        if (DownLoadBank(m_window.selectedBankTab, &record) == Result::Failed || m_run.endRequested())
            return false;
    }
    prompts.beep();
    prompts.show(QStringLiteral("Download to all banks is complete."));
    return true;
}
