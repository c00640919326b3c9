#include "base/SettingsStore.h"

#include "base/RunError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore() : SettingsStore(defaultDirectory()) {}

SettingsStore::SettingsStore(QString directory) : m_directory(std::move(directory)) {}

QString SettingsStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Dialoom");
}

QString SettingsStore::fileFor(const QString &application) const
{
    return m_directory + QLatin1Char('/') + application + QStringLiteral(".ini");
}

static QString keyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

QString SettingsStore::GetSetting(const QString &application, const QString &section, const QString &key,
                                  const QString &defaultValue) const
{
    QSettings s(fileFor(application), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void SettingsStore::SaveSetting(const QString &application, const QString &section, const QString &key,
                                const QString &value)
{
    QDir().mkpath(m_directory);
    QSettings s(fileFor(application), QSettings::IniFormat);
    // A file that cannot be read would be replaced by one holding this key
    // alone, or keep the change waiting in the process's cache.
    if (s.status() == QSettings::AccessError)
        throw RunError(RunError::PathFileAccess,
                       QStringLiteral("The settings could not be read from ") + fileFor(application));
    const QString at = keyPath(section, key);
    const QVariant previous = s.value(at);
    s.setValue(at, value);
    s.sync();
    if (s.status() != QSettings::NoError) {
        // The settings of this process are cached: a value that could not be
        // written must not be read back for the rest of the run.
        if (previous.isValid())
            s.setValue(at, previous);
        else
            s.remove(at);
        throw RunError(RunError::PathFileAccess,
                       QStringLiteral("The settings could not be written to ") + fileFor(application));
    }
}
