#pragma once

#include <QString>
#include <cstdint>

// The option values this run works with. Start-up reads them through Options;
// the drag-drop defaults may differ from the stored ones for the rest of the run.
struct Preferences
{
    QString InstallPath; // ends in "/"
    std::int16_t ScreenMode = 1;
    std::int16_t DelayDefault = 0;
    std::int16_t LockoutDefault = 0;
    std::int16_t ModeDefault = 0;
    std::int16_t SerialDelay = 5; // PRO64: milliseconds between characters
    QString LastImportPath;
};
