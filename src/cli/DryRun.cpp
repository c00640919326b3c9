#include "cli/DryRun.h"

#include "keypad/SerialPort.h"
#include "profile/ScannerProfile.h"
#include "programming/SentRecord.h"

#include <QFile>

namespace {

// A command line as it would be written, its control characters spelled out.
QString lineText(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            text += QStringLiteral("\\r");
        else if (u == '\n')
            text += QStringLiteral("\\n");
        else if (u < 0x20 || u >= 0x7f)
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    return text;
}

} // namespace

DryRun::DryRun(const ScannerProfile &profile, const Preferences &preferences, const SerialPort &realSerial,
               UserPrompts &prompts, std::function<void(const Step &)> listed)
    : m_profile(profile), m_preferences(preferences), m_devices(prompts, m_serial, m_parallel, m_clock),
      m_listed(std::move(listed))
{
    const QString model = profile.ActiveScanner;
    const QString held = SentRecord::filePath(preferences.InstallPath, model);
    m_preferences.InstallPath = m_dir.path() + u'/';
    if (QFile::exists(held))
        QFile::copy(held, SentRecord::filePath(m_preferences.InstallPath, model));
    // The line as start-up set it up on the real port, so that line times are the same.
    m_serial.setSettings(realSerial.settings());
    if (profile.DataPort >= 1 && profile.DataPort <= 4) {
        m_serial.setCommPort(profile.DataPort);
        m_serial.open();
    }
    m_log.clear();
    m_devices.keyPressed = [this](int index) {
        if (m_pending)
            list(*m_pending, m_log.time);
        m_pending = Press{m_profile.KeyName[size_t(index)], m_log.time};
        // The bytes and waits of the keys before are no longer needed.
        m_log.entries.clear();
    };
}

void DryRun::list(const Press &press, double end)
{
    ++m_steps;
    m_listed({press.key, end - press.at});
}

void DryRun::finish()
{
    if (m_pending) {
        list(*m_pending, m_log.time);
        m_pending.reset();
        return;
    }
    // A model that takes command lines presses no keys: its lines are the steps.
    std::optional<Press> line;
    for (const PortLog::Entry &e : m_log.entries) {
        if (e.kind != PortLog::Kind::Serial)
            continue;
        if (line)
            list(*line, e.time);
        line = Press{lineText(e.bytes), e.time};
    }
    if (line)
        list(*line, m_log.time);
    m_log.entries.clear();
}
