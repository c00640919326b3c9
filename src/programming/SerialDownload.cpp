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
#include "store/MainWindowModel.h"
#include "store/Stores.h"

namespace {

// The Channel field as a whole number.
std::int64_t channelOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return roundHalfEven(val(value.toString()));
    return roundHalfEven(value.toDouble());
}

QString frequencyOf(RecordSet &records)
{
    return records.field(QStringLiteral("Frequency")).toString();
}

} // namespace

SerialDownload::SerialDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                               const MainWindowModel &window, const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

bool SerialDownload::SendSerialDownload(DownloadKind kind)
{
    m_run.EscPressed = false;
    SerialCommandProtocol lines(m_devices);
    try {
        lines.sendStart();
        switch (kind) {
        case DownloadKind::Channel: {
            RecordSet &records = m_stores.channelMapSource.Recordset();
            const std::int64_t n = channelOf(records.field(QStringLiteral("Channel")));
            lines.SendChannel(n, frequencyOf(records));
            break;
        }
        case DownloadKind::Bank:
            if (!sendBank())
                return true;
            break;
        }
        lines.sendEnd();
        return true;
    } catch (const RunError &e) {
        // The scanner is left in programming mode: after a failed write the end command would fail too.
        askAboutError(
            m_devices.prompts(), e,
            QStringLiteral("An error occurred while downloading. Do you want to know more about this error?"),
            QStringLiteral("Communication Error"), UserPrompts::Icon::Critical);
        return false;
    }
}

bool SerialDownload::sendBank()
{
    SerialCommandProtocol lines(m_devices);
    const KeyMatrixDriver keys(m_profile, m_devices, m_run);
    RecordSet &records = m_stores.channelMapSource.Recordset();
    const double perBank = m_window.channelsPerBank();
    const int first = int(roundHalfEven(perBank * m_window.selectedBankTab));
    records.setAbsolutePosition(first);
    std::int64_t n = channelOf(records.field(QStringLiteral("Channel")));
    for (int i = 1; i <= perBank; ++i) {
        m_devices.prompts().processEvents();
        if (m_run.EscPressed) {
            lines.sendEnd();
            return false;
        }
        // A skipped channel keeps its number: the scanner's channels follow the map's places.
        const QString frequency = frequencyOf(records);
        if (frequency != QLatin1String("Skip")) {
            lines.SendChannel(n, frequency);
            keys.DelayLoop(m_preferences.SerialDelay);
        }
        records.MoveNext();
        ++n;
    }
    records.setAbsolutePosition(first);
    return true;
}
