#pragma once

#include "base/Setting.h"

#include <QString>
#include <cstdint>

class SettingsStore;

// The settings the program keeps between runs, each with its stored name and
// default written once here. Reads and writes go to the store at once: nothing
// is cached, so a value that could not be written is never seen.
class Options
{
public:
    explicit Options(SettingsStore &store);
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;

    // Application "Dialoom", section "Startup".
    Setting<QString> installPath; // default: the per-user install directory
    Setting<QString> lastActiveScanner;
    Setting<std::int16_t> screenMode;
    // The "Drag-Drop Options" saved as defaults.
    Setting<std::int16_t> delayDefault;
    Setting<std::int16_t> lockoutDefault;
    Setting<std::int16_t> modeDefault;
    // Where the import file chooser starts; read with the database path as default.
    Setting<QString> lastImportPath;
    // The last "Search Near a Location": the boxes as typed and the unit ("km" or "miles").
    Setting<QString> nearLatitude;
    Setting<QString> nearLongitude;
    Setting<QString> nearRadius;
    Setting<QString> nearRadiusUnit;
    // The stores opened at start-up, with the profile writer's defaults.
    Setting<QString> defaultDatabase;
    Setting<QString> defaultDatabaseTableName;
    Setting<QString> defaultChannelMap;
    Setting<QString> defaultChannelMapTableName;

    // Application "probaud", section "Startup": the PRO64's serial line.
    Setting<QString> pro64Baud;
    Setting<QString> pro64Parity;
    Setting<QString> pro64Bits;
    Setting<QString> pro64StopBits;
    Setting<std::int16_t> pro64SerialDelay;

    // The line settings as the serial port takes them: "2400,N,8,2".
    QString pro64LineSettings() const;
};
