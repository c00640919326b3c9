#pragma once

#include <QString>

// The persistent settings: text values addressed by application, section and
// key. One INI file per application name ("Dialoom", "probaud") in the
// configuration directory, the section as the INI group.
class SettingsStore
{
public:
    // The default directory is $XDG_CONFIG_HOME/Dialoom (normally ~/.config/Dialoom).
    SettingsStore();
    explicit SettingsStore(QString directory);

    QString GetSetting(const QString &application, const QString &section, const QString &key,
                       const QString &defaultValue) const;
    void SaveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value);

    QString directory() const { return m_directory; }
    static QString defaultDirectory();

private:
    QString fileFor(const QString &application) const;
    QString m_directory;
};
