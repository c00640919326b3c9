/*
 * Binds each stored option to its application name, the "Startup" section, its key and its default
 * in a single constructor, and joins the PRO64 serial values into one line-settings string.
 * Dialoom's own options and the serial line sit under different application names, so the same
 * section name never mixes the two.
 */
#include "profile/Options.h"

#include "profile/InstallDirectory.h"

namespace {

// Dialoom holds the program's options; probaud holds the PRO64 serial line.
constexpr const char *kDialoom = "Dialoom";
constexpr const char *kProbaud = "probaud";
constexpr const char *kStartup = "Startup";
// The default table name shared by the database and the channel map stores.
constexpr const char *kDefaultTable = "DefaultTable";

} // namespace

// installPath receives a function as its default rather than a computed path. The other defaults
// are fixed values, with the integers cast to std::int16_t to match their Setting type.
Options::Options(SettingsStore &store)
    : installPath(store, kDialoom, kStartup, "InstallPath", &InstallDirectory::perUserPath),
      lastActiveScanner(store, kDialoom, kStartup, "LastActiveScanner", QStringLiteral("PRO2032")),
      screenMode(store, kDialoom, kStartup, "ScreenMode", std::int16_t(1)),
      delayDefault(store, kDialoom, kStartup, "DelayDefault", std::int16_t(0)),
      lockoutDefault(store, kDialoom, kStartup, "LockoutDefault", std::int16_t(0)),
      modeDefault(store, kDialoom, kStartup, "ModeDefault", std::int16_t(0)),
      lastImportPath(store, kDialoom, kStartup, "LastImportPath", QString()),
      nearLatitude(store, kDialoom, kStartup, "NearLatitude", QString()),
      nearLongitude(store, kDialoom, kStartup, "NearLongitude", QString()),
      nearRadius(store, kDialoom, kStartup, "NearRadius", QStringLiteral("25")),
      nearRadiusUnit(store, kDialoom, kStartup, "NearRadiusUnit", QStringLiteral("km")),
      defaultDatabase(store, kDialoom, kStartup, "DefaultDatabase", QStringLiteral("default.mdb")),
      defaultDatabaseTableName(store, kDialoom, kStartup, "DefaultDatabaseTableName",
                               QLatin1String(kDefaultTable)),
      defaultChannelMap(store, kDialoom, kStartup, "DefaultChannelMap", QStringLiteral("Default.map")),
      defaultChannelMapTableName(store, kDialoom, kStartup, "DefaultChannelMapTableName",
                                 QLatin1String(kDefaultTable)),
      pro64Baud(store, kProbaud, kStartup, "Baud", QStringLiteral("2400")),
      pro64Parity(store, kProbaud, kStartup, "Parity", QStringLiteral("N")),
      pro64Bits(store, kProbaud, kStartup, "Bits", QStringLiteral("8")),
      pro64StopBits(store, kProbaud, kStartup, "StopBits", QStringLiteral("2")),
      pro64SerialDelay(store, kProbaud, kStartup, "Delay", std::int16_t(5))
{}

// Joins baud, parity, data bits and stop bits with commas, in that order. With nothing stored, the
// defaults give "2400,N,8,2".
QString Options::pro64LineSettings() const
{
    return pro64Baud.get() + QLatin1Char(',') + pro64Parity.get() + QLatin1Char(',') + pro64Bits.get() +
           QLatin1Char(',') + pro64StopBits.get();
}
