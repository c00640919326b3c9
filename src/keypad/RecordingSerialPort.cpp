/*
 * Logs each serial call at the shared log's current virtual time, and throws RunError where a
 * failure is being simulated.
 */
#include "keypad/RecordingSerialPort.h"

#include "base/RunError.h"

void RecordingSerialPort::open()
{
    if (failOpen)
        throw RunError(RunError::FileNotFound, QStringLiteral("COM%1 cannot be opened").arg(m_port));
    m_open = true;
    m_log.entries.push_back({PortLog::Kind::SerialOpen, m_log.time, 0, 0, {}, 0});
}

void RecordingSerialPort::close()
{
    m_open = false;
    m_log.entries.push_back({PortLog::Kind::SerialClose, m_log.time, 0, 0, {}, 0});
}

void RecordingSerialPort::setSettings(const QString &settings)
{
    m_settings = settings;
    m_log.entries.push_back({PortLog::Kind::SerialSettings, m_log.time, 0, 0, settings.toLatin1(), 0});
}

void RecordingSerialPort::output(const QByteArray &bytes)
{
    // The counter advances before the failure check, so a refused output still uses up its number:
    // with failOutputNumber 1, the second output throws and the third is logged.
    const int number = m_tried++;
    if (failOutput || number == failOutputNumber)
        throw RunError(RunError::PathFileAccess, QStringLiteral("COM%1 write failed").arg(m_port));
    m_log.entries.push_back({PortLog::Kind::Serial, m_log.time, 0, 0, bytes, 0});
    // Time moves on only after the entry is stamped, so each entry carries its start time.
    m_log.time += outputTakes;
}

void RecordingSerialPort::drain()
{
    m_log.entries.push_back({PortLog::Kind::SerialDrain, m_log.time, 0, 0, {}, 0});
}
