#pragma once

#include <QString>
#include <cstdint>

class SettingsStore;

// One value of the settings store, with where it is kept and what it is while
// never written side by side. Numbers are kept as text.
template <typename T> class Setting
{
public:
    Setting(SettingsStore &store, const char *application, const char *section, const char *key,
            T defaultValue);
    // A default worked out at each read, for one that follows the environment.
    Setting(SettingsStore &store, const char *application, const char *section, const char *key,
            T (*defaultOf)());

    // The stored value, else the default. A number setting whose text is not
    // a number throws RunError, as the start-up reading it expects.
    T get() const;
    // The stored value, else `unset`: for a default that is known only at run time.
    T get(const T &unset) const;
    // Throws RunError when the settings cannot be written.
    void set(const T &value);

    const QString &key() const { return m_key; }

private:
    SettingsStore &m_store;
    QString m_application;
    QString m_section;
    QString m_key;
    T m_default{};
    T (*m_defaultOf)() = nullptr;
};

extern template class Setting<QString>;
extern template class Setting<std::int16_t>;
