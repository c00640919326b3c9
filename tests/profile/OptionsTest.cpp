/*
 * Tests that Options reads and writes each setting under its application name, the "Startup"
 * section and its key, with its default, through a SettingsStore kept in a temporary directory.
 * Text settings come back exactly as set. Number settings are stored as decimal text, and a stored
 * text that is not a number raises a type-mismatch run error. The install path's default is built
 * from XDG_DATA_HOME.
 */
#include "profile/Options.h"
#include "base/RunError.h"
#include "base/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory, so no test sees settings another wrote. Member order
// matters: settings needs dir's path and options needs settings, and members are built in
// declaration order.
struct Store
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    Options options{settings};
};

} // namespace

// The names and defaults are what the users' settings files already hold.
TEST(Options, TextSettingsKeepTheirStoredNamesAndDefaults)
{
    Store s;
    Options &o = s.options;
    const struct
    {
        Setting<QString> *setting;
        const char *application;
        const char *key;
        const char *defaultValue;
    } cases[] = {
        {&o.lastActiveScanner, "Dialoom", "LastActiveScanner", "PRO2032"},
        {&o.lastImportPath, "Dialoom", "LastImportPath", ""},
        {&o.nearLatitude, "Dialoom", "NearLatitude", ""},
        {&o.nearLongitude, "Dialoom", "NearLongitude", ""},
        {&o.nearRadius, "Dialoom", "NearRadius", "25"},
        {&o.nearRadiusUnit, "Dialoom", "NearRadiusUnit", "km"},
        {&o.defaultDatabase, "Dialoom", "DefaultDatabase", "default.mdb"},
        {&o.defaultDatabaseTableName, "Dialoom", "DefaultDatabaseTableName", "DefaultTable"},
        {&o.defaultChannelMap, "Dialoom", "DefaultChannelMap", "Default.map"},
        {&o.defaultChannelMapTableName, "Dialoom", "DefaultChannelMapTableName", "DefaultTable"},
        {&o.pro64Baud, "probaud", "Baud", "2400"},
        {&o.pro64Parity, "probaud", "Parity", "N"},
        {&o.pro64Bits, "probaud", "Bits", "8"},
        {&o.pro64StopBits, "probaud", "StopBits", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.setting->get(), QLatin1String(c.defaultValue));
        // Leading and trailing blanks show the value is stored and read back as given, not
        // trimmed.
        c.setting->set(QStringLiteral(" a value "));
        EXPECT_EQ(s.settings.GetSetting(c.application, "Startup", c.key, "unset"), " a value ");
        EXPECT_EQ(c.setting->get(), " a value ");
    }
    // After the loop all four probaud settings hold " a value ", and pro64LineSettings joins them
    // with commas in the order baud, parity, bits, stop bits.
    EXPECT_EQ(o.pro64LineSettings(), " a value , a value , a value , a value ");
}

TEST(Options, NumberSettingsAreStoredAsTextAndRefuseOtherText)
{
    Store s;
    Options &o = s.options;
    const struct
    {
        Setting<std::int16_t> *setting;
        const char *application;
        const char *key;
        std::int16_t defaultValue;
    } cases[] = {
        {&o.screenMode, "Dialoom", "ScreenMode", 1},         {&o.delayDefault, "Dialoom", "DelayDefault", 0},
        {&o.lockoutDefault, "Dialoom", "LockoutDefault", 0}, {&o.modeDefault, "Dialoom", "ModeDefault", 0},
        {&o.pro64SerialDelay, "probaud", "Delay", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.setting->get(), c.defaultValue);
        c.setting->set(3);
        EXPECT_EQ(s.settings.GetSetting(c.application, "Startup", c.key, "unset"), "3");
        EXPECT_EQ(c.setting->get(), 3);
        // Writing straight into the store bypasses Setting::set, so the next get must parse text
        // that is not a number.
        s.settings.SaveSetting(c.application, "Startup", c.key, "wide");
        try {
            c.setting->get();
            ADD_FAILURE() << "no error for a text that is not a number";
        } catch (const RunError &e) {
            EXPECT_EQ(e.number(), RunError::TypeMismatch);
        }
    }
}

// The per-user directory follows the environment of the read, not of the
// program's construction.
TEST(Options, InstallPathDefaultsToThePerUserDirectoryAtEachRead)
{
    Store s;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", s.dir.filePath(QStringLiteral("data")).toLocal8Bit());
    EXPECT_EQ(s.options.installPath.get(), s.dir.filePath(QStringLiteral("data")) + "/Dialoom/");
    s.options.installPath.set(QStringLiteral("/opt/scanners/"));
    EXPECT_EQ(s.settings.GetSetting("Dialoom", "Startup", "InstallPath", "unset"), "/opt/scanners/");
    // Restores the caller's XDG_DATA_HOME. The checks above do not abort on failure, so this line
    // always runs and the change cannot leak into later tests.
    qputenv("XDG_DATA_HOME", saved);
}
