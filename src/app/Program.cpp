/*
 * Builds one run of the program from the host's devices and a settings directory, and reads and
 * writes settings of its start-up section.
 */
#include "app/Program.h"

Program::Program(UserPrompts &prompts, SerialPort &serial, ParallelPort &parallel, Clock &clock,
                 const QString &settingsDirectory)
    : m_prompts(prompts), m_serial(serial), m_parallel(parallel), m_clock(clock),
      m_settings(settingsDirectory), window(m_profile, m_preferences, m_stores, m_endAware),
      history(m_stores, window, m_endAware)
{}

QString Program::startupSetting(const QString &key, const QString &defaultValue) const
{
    return m_settings.GetSetting(QStringLiteral("Dialoom"), QStringLiteral("Startup"), key, defaultValue);
}

void Program::saveStartupSetting(const QString &key, const QString &value)
{
    m_settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Startup"), key, value);
}
