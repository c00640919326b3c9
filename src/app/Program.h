#pragma once

#include "app/ControlPanelModel.h"
#include "app/KeySetupModel.h"
#include "app/ModeDefaultsModel.h"
#include "base/EndAwarePrompts.h"
#include "base/RunState.h"
#include "base/SettingsStore.h"
#include "keypad/Devices.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/DownloadProgress.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"
#include "store/UndoHistory.h"

#include <QString>

class Clock;
class ParallelPort;
class SerialPort;

// What one run of the program is made of: the devices, the scanner profile,
// the preferences and options, the stores, the run state, the window's model
// and the profile editors' working copies. Menu entry points take it; what
// lies below them takes only the parts it uses.
class Program
{
    // Declared first: the window model below is built on these parts.
    UserPrompts &m_prompts;
    SerialPort &m_serial;
    ParallelPort &m_parallel;
    Clock &m_clock;
    SettingsStore m_settings;
    Options m_options{m_settings};
    RunState m_run;
    EndAwarePrompts m_endAware{m_prompts, m_run};
    Devices m_devices{m_endAware, m_serial, m_parallel, m_clock};
    ScannerProfile m_profile;
    Preferences m_preferences;
    Stores m_stores;

public:
    Program(UserPrompts &prompts, SerialPort &serial, ParallelPort &parallel, Clock &clock,
            const QString &settingsDirectory = SettingsStore::defaultDirectory());

    UserPrompts &prompts() { return m_endAware; }
    SerialPort &serial() { return m_serial; }
    ParallelPort &parallel() { return m_parallel; }
    Clock &clock() { return m_clock; }
    SettingsStore &settings() { return m_settings; }
    Options &options() { return m_options; }

    // A setting of the "Dialoom" application, section "Startup", by its stored
    // name; the program itself goes through options().
    QString startupSetting(const QString &key, const QString &defaultValue) const;
    void saveStartupSetting(const QString &key, const QString &value);

    // The parts a command works on; each says what it holds.
    Devices &devices() { return m_devices; }
    ScannerProfile &profile() { return m_profile; }
    const ScannerProfile &profile() const { return m_profile; }
    Preferences &preferences() { return m_preferences; }
    const Preferences &preferences() const { return m_preferences; }
    Stores &stores() { return m_stores; }
    const Stores &stores() const { return m_stores; }

    // The main window's state that commands change.
    MainWindowModel window;
    // What the download progress window shows; its "Stop" acts as Esc.
    DownloadProgress downloadProgress{m_run};
    // Undo and redo of what commands change in the open database and map.
    UndoHistory history;

    // The profile editors' working copies, loaded once and kept for the whole run.
    KeySetupModel keySetup;
    ControlPanelModel controlPanel;
    ModeDefaultsModel modeDefaults;

    // The Esc flag and the end request; once the end is requested prompts() asks nothing more.
    RunState &run() { return m_run; }
    const RunState &run() const { return m_run; }
};
