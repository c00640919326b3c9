/*
 * Sends only the channels whose key sequence or serial line differs from what the SentRecord holds
 * for the active model. plan walks every bank in download order, compares each channel with its
 * held entry, and collects the changed ones with labels and DownloadTimer estimates.
 * ChangedChannelsToScanner shows the count and time, asks, and then runs sendKeypad or sendSerial
 * under a CommandLock. Both senders mark each channel in the SentRecord as they go, so a run that
 * stops early leaves the finished channels recorded.
 */
#include "programming/ChangedChannelsDownload.h"

#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "keypad/Devices.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/SerialCommandProtocol.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/DownloadProgress.h"
#include "programming/DownloadTimer.h"
#include "programming/DurationText.h"
#include "programming/SentRecord.h"
#include "programming/SequencePlayer.h"
#include "programming/SerialDownload.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"

namespace {

const QString changedTitle = QStringLiteral("Changed Channels to Scanner");

enum class Ending { Completed, Escaped, Failed };

QString frequencyText(const MapWalk::Channel &c)
{
    return c.record.frequency.toString();
}

} // namespace

ChangedChannelsDownload::ChangedChannelsDownload(const ScannerProfile &profile, Devices &devices,
                                                 RunState &run, Stores &stores, MainWindowModel &window,
                                                 const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

bool ChangedChannelsDownload::serial() const
{
    return m_profile.ActiveScanner == QLatin1String("PRO64");
}

ChangedChannelsDownload::Plan ChangedChannelsDownload::plan(const SentRecord &sent)
{
    Plan p;
    // A copy of what was sent, keyed by map position; a channel is unchanged only when its entry
    // equals the one it would send now.
    const QHash<int, SentChannel> held = sent.channels();
    DownloadTimer timer(m_profile, m_devices, m_stores, m_window);
    for (const MapWalk::Channel &c : MapWalk::allBanks(m_profile, m_stores, m_window)) {
        // Counts every channel walked, changed or not, for the "N of M" question.
        ++p.total;
        const int position = c.record.position;
        const SentChannel wanted =
            serial() ? SentChannel::serial(c.serialNumber, frequencyText(c)) : SentChannel::keypad(c.record);
        const auto it = held.find(position);
        if (it != held.end() && *it == wanted)
            continue;
        p.changed.push_back(c);
        if (serial()) {
            p.labels.push_back(QStringLiteral("Channel %1").arg(c.serialNumber));
            // A Skip channel sends no line, so it adds no time though it is still listed as
            // changed.
            p.milliseconds.push_back(frequencyText(c) == QLatin1String("Skip")
                                         ? 0.0
                                         : timer.serialChannel(c.serialNumber, frequencyText(c)));
        } else {
            p.labels.push_back(
                QStringLiteral("Channel %1").arg(channelNumberText(m_profile, c.bank, position)));
            p.milliseconds.push_back(timer.bankChannel(c.record, c.bank));
        }
        p.duration += p.milliseconds.back();
    }
    // Start and end commands are sent once for the whole run, and only when there is something to
    // send.
    if (serial() && !p.changed.isEmpty())
        p.duration += timer.serialStart() + timer.serialEnd();
    return p;
}

bool ChangedChannelsDownload::ChangedChannelsToScanner()
{
    UserPrompts &prompts = m_devices.prompts();
    if (!m_window.requireBanks())
        return false;
    // Opened before planning because plan compares against it, and kept for the senders to update.
    SentRecord sent(m_preferences.InstallPath, m_profile.ActiveScanner, prompts);
    Plan p;
    try {
        p = plan(sent);
    } catch (const RunError &e) {
        prompts.show(QStringLiteral("Error Downloading to Radio. Error Number ") +
                     QString::number(e.number()));
        return false;
    }
    // Nothing differs: the user is told, and this counts as success without any download.
    if (p.changed.isEmpty()) {
        prompts.show(QStringLiteral("The scanner already holds every channel of this map."), changedTitle,
                     UserPrompts::Icon::Information);
        return true;
    }
    UserPrompts::Message question;
    // For example "3 of 200 channels have changed since they were last sent." followed by the
    // length text and "Continue?".
    question.text = QStringLiteral("%1 of %2 channels have changed since they were last sent.%3 Continue?")
                        .arg(p.changed.size())
                        .arg(p.total)
                        .arg(sendingTakesText(p.duration));
    question.title = changedTitle;
    question.buttons = UserPrompts::Buttons::YesNo;
    question.icon = UserPrompts::Icon::Question;
    if (prompts.messageBox(question) != UserPrompts::Answer::Yes)
        return false;
    if (focusChannelGrid)
        focusChannelGrid();
    bool completed = false;
    {
        // The lock's scope ends before the completion message, unlike in the bank downloads.
        const CommandLock lock(m_window, prompts);
        m_run.EscPressed = false;
        completed = serial() ? sendSerial(p, sent) : sendKeypad(p, sent);
    }
    // Esc, a failure and an ending program all return false here, with no completion message.
    if (!completed || m_run.endRequested())
        return false;
    prompts.beep();
    UserPrompts::Message done;
    done.text = QStringLiteral("Download Complete");
    done.systemModal = true;
    prompts.messageBox(done);
    return true;
}

bool ChangedChannelsDownload::sendKeypad(const Plan &plan, SentRecord &sent)
{
    UserPrompts &prompts = m_devices.prompts();
    DownloadProgress::Run shown(progress, changedTitle, int(plan.changed.size()), plan.duration);
    SequencePlayer player(m_profile, m_devices, m_run, m_stores, m_window);
    double elapsed = 0;
    for (qsizetype i = 0; i < plan.changed.size(); ++i) {
        const MapWalk::Channel &c = plan.changed[i];
        shown.channel(plan.labels[i], elapsed);
        // Changed channels can jump between banks, so each one hands its own bank to the player
        // before its keys play.
        player.setBankTab(c.bank);
        sent.sending(c.record.position);
        // A key the port could not take has been told by the port; pressing on would only repeat it.
        if (player.playBankChannel(c.record) == PlayResult::Failed || m_run.endRequested())
            return false;
        sent.sent(c.record.position, SentChannel::keypad(c.record));
        // Advanced after the channel, so each label shows the time spent before it.
        elapsed += plan.milliseconds[i];
        prompts.processEvents();
        // Esc ends the run with false, as a failure does.
        if (m_run.EscPressed) {
            prompts.beep();
            return false;
        }
    }
    return true;
}

bool ChangedChannelsDownload::sendSerial(const Plan &plan, SentRecord &sent)
{
    UserPrompts &prompts = m_devices.prompts();
    DownloadProgress::Run shown(progress, changedTitle, int(plan.changed.size()), plan.duration);
    DownloadTimer timer(m_profile, m_devices, m_stores, m_window);
    SerialCommandProtocol lines(m_devices);
    const KeyMatrixDriver keys(m_profile, m_devices, m_run);
    try {
        lines.sendStart();
        // Starts at the start command's estimate, matching plan.duration, which includes it.
        double elapsed = timer.serialStart();
        for (qsizetype i = 0; i < plan.changed.size(); ++i) {
            const MapWalk::Channel &c = plan.changed[i];
            const QString frequency = frequencyText(c);
            shown.channel(plan.labels[i], elapsed);
            sent.sending(c.record.position);
            // A skipped channel is left as the scanner holds it.
            if (frequency != QLatin1String("Skip")) {
                lines.SendChannel(c.serialNumber, frequency);
                // A SerialDelay wait follows each line sent; skipped channels add none.
                keys.DelayLoop(m_preferences.SerialDelay);
            }
            // A Skip channel is still recorded with its Skip line, so the next plan finds it
            // unchanged.
            sent.sent(c.record.position, SentChannel::serial(c.serialNumber, frequency));
            elapsed += plan.milliseconds[i];
            prompts.processEvents();
            // An ending program returns without the end command; Esc sends it before stopping.
            if (m_run.endRequested())
                return false;
            if (m_run.EscPressed) {
                lines.sendEnd();
                prompts.beep();
                return false;
            }
        }
        lines.sendEnd();
        return true;
    } catch (const RunError &e) {
        // The scanner is left in programming mode: after a failed write the end command would fail too.
        tellSerialDownloadFailed(prompts, e);
        return false;
    }
}

void ChangedChannelsDownload::ForgetWhatTheScannerHolds()
{
    UserPrompts &prompts = m_devices.prompts();
    // With no active model there is nothing to forget, so it returns without asking.
    if (m_profile.ActiveScanner.isEmpty())
        return;
    if (prompts.ask(
            QStringLiteral(
                "Forget which channels the %1 holds? Do this after the scanner was reset or programmed by hand: every channel then counts as changed until it is sent again.")
                .arg(m_profile.ActiveScanner),
            QStringLiteral("Forget What the Scanner Holds"), UserPrompts::Buttons::YesNo,
            UserPrompts::Icon::Question) != UserPrompts::Answer::Yes)
        return;
    // Built just for this call; forgetAll runs only after a Yes.
    SentRecord(m_preferences.InstallPath, m_profile.ActiveScanner, prompts).forgetAll();
}
