/*
 * Sends PRO64 downloads as command lines: a start command, then either the channel map's current
 * record or every place of the bank on the selected tab, then an end command. Each line is
 * reported to a SentRecord before and after it is sent. A RunError from any write ends the run
 * with the "Communication Error" question and no end command.
 */
#include "programming/SerialDownload.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/Devices.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/SerialCommandProtocol.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/SentRecord.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <optional>

namespace {

QString frequencyOf(RecordSet &records)
{
    return records.field(QStringLiteral("Frequency")).toString();
}

} // namespace

std::int64_t serialChannelNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return roundHalfEven(val(value.toString()));
    return roundHalfEven(value.toDouble());
}

void tellSerialDownloadFailed(UserPrompts &prompts, const RunError &error)
{
    askAboutError(
        prompts, error,
        QStringLiteral("An error occurred while downloading. Do you want to know more about this error?"),
        QStringLiteral("Communication Error"), UserPrompts::Icon::Critical);
}

SerialDownload::SerialDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                               const MainWindowModel &window, const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

bool SerialDownload::SendSerialDownload(DownloadKind kind, SentRecord *record)
{
    // Cleared first so that an Esc left over from an earlier command does not end this bank at its
    // first channel.
    m_run.EscPressed = false;
    SerialCommandProtocol lines(m_devices);
    std::optional<SentRecord> own;
    // own stays empty when the caller passes a record, so a run of banks writes to one SentRecord;
    // otherwise it lives only until this call returns.
    SentRecord &sent =
        record ? *record
               : own.emplace(m_preferences.InstallPath, m_profile.ActiveScanner, m_devices.prompts());
    try {
        lines.sendStart();
        switch (kind) {
        case DownloadKind::Channel: {
            RecordSet &records = m_stores.channelMapSource.Recordset();
            const std::int64_t n = serialChannelNumber(records.field(QStringLiteral("Channel")));
            const int position = records.AbsolutePosition();
            const QString frequency = frequencyOf(records);
            sent.sending(position);
            lines.SendChannel(n, frequency);
            sent.sent(position, SentChannel::serial(n, frequency));
            break;
        }
        case DownloadKind::Bank:
            // False means Esc already sent the end command, so returning here keeps it from being
            // sent twice; the run still reports success.
            if (!sendBank(lines, sent))
                return true;
            break;
        }
        lines.sendEnd();
        return true;
    } catch (const RunError &e) {
        // The scanner is left in programming mode: after a failed write the end command would fail too.
        tellSerialDownloadFailed(m_devices.prompts(), e);
        return false;
    }
}

bool SerialDownload::sendBank(SerialCommandProtocol &lines, SentRecord &sent)
{
    const KeyMatrixDriver keys(m_profile, m_devices, m_run);
    RecordSet &records = m_stores.channelMapSource.Recordset();
    const double perBank = m_window.channelsPerBank();
    // The bank's first map position is channels per bank times the tab index, rounded; e.g. 50 per
    // bank on tab 2 gives 100.
    const int first = int(roundHalfEven(perBank * m_window.selectedBankTab));
    records.setAbsolutePosition(first);
    // Numbers then count up by one per place from that first record's Channel, whatever the later
    // records hold.
    std::int64_t n = serialChannelNumber(records.field(QStringLiteral("Channel")));
    // perBank is a double, so a fractional count such as 12.5 walks places 1 to 12.
    for (int i = 1; i <= perBank; ++i) {
        // Events run between channels so that an Esc press can set EscPressed.
        m_devices.prompts().processEvents();
        if (m_run.EscPressed) {
            lines.sendEnd();
            return false;
        }
        // A skipped channel keeps its number: the scanner's channels follow the map's places.
        const QString frequency = frequencyOf(records);
        const int position = records.AbsolutePosition();
        if (beforeChannel)
            beforeChannel(position);
        sent.sending(position);
        if (frequency != QLatin1String("Skip")) {
            lines.SendChannel(n, frequency);
            keys.DelayLoop(m_preferences.SerialDelay);
        }
        sent.sent(position, SentChannel::serial(n, frequency));
        records.MoveNext();
        ++n;
    }
    records.setAbsolutePosition(first);
    return true;
}
