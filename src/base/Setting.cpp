/*
 * Stores typed settings as text: toText and fromText convert both ways, and each read hands the
 * default to the store as text, so a missing key returns the default after one trip through text.
 */
#include "base/Setting.h"

#include "base/NumberRules.h"
#include "base/SettingsStore.h"

namespace {

QString toText(const QString &value)
{
    return value;
}

QString toText(std::int16_t value)
{
    return QString::number(value);
}

template <typename T> T fromText(const QString &text);

template <> QString fromText<QString>(const QString &text)
{
    return text;
}

template <> std::int16_t fromText<std::int16_t>(const QString &text)
{
    // A stored text that is not a number throws 13, one out of range throws 6; an empty one reads
    // as 0.
    return CInt(text);
}

} // namespace

template <typename T>
Setting<T>::Setting(SettingsStore &store, const char *application, const char *section, const char *key,
                    T defaultValue)
    : m_store(store), m_application(QLatin1String(application)), m_section(QLatin1String(section)),
      m_key(QLatin1String(key)), m_default(std::move(defaultValue))
{}

template <typename T>
Setting<T>::Setting(SettingsStore &store, const char *application, const char *section, const char *key,
                    T (*defaultOf)())
    : Setting(store, application, section, key, T())
{
    // The default is worked out anew on every get(), so it follows changes in the environment.
    m_defaultOf = defaultOf;
}

template <typename T> T Setting<T>::get() const
{
    return get(m_defaultOf ? m_defaultOf() : m_default);
}

template <typename T> T Setting<T>::get(const T &unset) const
{
    return fromText<T>(m_store.GetSetting(m_application, m_section, m_key, toText(unset)));
}

template <typename T> void Setting<T>::set(const T &value)
{
    m_store.SaveSetting(m_application, m_section, m_key, toText(value));
}

template class Setting<QString>;
template class Setting<std::int16_t>;
