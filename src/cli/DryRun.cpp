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
               UserPrompts &prompts)
    : m_profile(profile), m_preferences(preferences), m_devices(prompts, m_serial, m_parallel, m_clock)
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
        m_presses.push_back({m_profile.KeyName[size_t(index)], m_log.time});
    };
}

QList<DryRun::Step> DryRun::steps() const
{
    QList<Press> presses = m_presses;
    if (presses.isEmpty()) {
        // A model that takes command lines presses no keys: its lines are the steps.
        for (const PortLog::Entry &e : m_log.entries)
            if (e.kind == PortLog::Kind::Serial)
                presses.push_back({lineText(e.bytes), e.time});
    }
    QList<Step> steps;
    for (qsizetype i = 0; i < presses.size(); ++i) {
        const double next = i + 1 < presses.size() ? presses[i + 1].at : m_log.time;
        steps.push_back({presses[i].key, next - presses[i].at});
    }
    return steps;
}
