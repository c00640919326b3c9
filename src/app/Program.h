#pragma once

#include "app/EndAwarePrompts.h"
#include "app/MainWindowModel.h"
#include "app/RunState.h"
#include "db/DataSource.h"
#include "profile/ControlPanelModel.h"
#include "profile/KeySetupModel.h"
#include "profile/ModeDefaultsModel.h"
#include "profile/Options.h"
#include "profile/SettingsStore.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

class Clock;
class ParallelPort;
class SerialPort;

// One frequency range of the profile and the mode the scanner picks in it.
struct ModeRange
{
    QVariant lower; // number in MHz as typed, or null when unused
    QVariant upper;
    int mode = 0; // 0 none, 1 AM, 2 NFM, 3 WFM
};

// The program-wide record: profile values, settings read at start-up, shared
// flags and selections, the data sources and the seams to the user, the ports
// and the clock. One instance lives for the whole run; commands take it by
// reference. Member names follow the names the stored files and messages use.
class Program
{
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

    // Scanner profile
    QString ActiveScanner;
    std::array<QString, 65> KeyName;
    std::array<QString, 25> ChannelSequence;
    std::array<QString, 25> ScanSequence;
    std::array<QString, 25> PrioritySequence;
    std::int16_t NumberOfBanks = 10;
    std::int16_t NumberOfChannels = 200;
    QString ModeKey;
    QString PriorityKey;
    QString LockoutKey;
    QString DelayKey;
    std::int16_t DataPort = 888;
    std::int32_t DelayFactor = 100;
    std::int16_t PanelRows = 0;
    std::int16_t PanelColumns = 0;
    std::int16_t PanelKeyCount = 0;
    QString DatabasePath;
    QString MapPath;
    std::array<ModeRange, 25> ModeRanges;
    // The parts of the active profile read into memory since it became active,
    // or set anew by the user. The writer keeps every other part as the file
    // has it: a save before start-up has read them must not wipe them.
    struct ProfileParts
    {
        bool databases = false;
        bool paths = false;
        bool keyboard = false; // the keyboard map, counts and special keys
        bool port = false;     // DATAPORT and DelayFactor
    } profileRead;

    // Settings read at start-up and other program-wide values
    QString InstallPath; // ends in "/"
    std::int16_t ScreenMode = 1;
    std::int16_t DelayDefault = 0;
    std::int16_t LockoutDefault = 0;
    std::int16_t ModeDefault = 0;
    std::int16_t CopiedBank = -1;
    std::int16_t SerialDelay = 5;
    bool BankPrefixedChannels = false;
    bool EditingDatabase = false;
    QString FreqRecordSource;
    QString SortField;
    QString SearchField;
    QString ImportFormat; // "PROBE", "PERCON", "FRS" or "GROVE"
    QString SelectedFile;
    QString LastImportPath;

    // The three data sources: frequency database, channel map, bank and import files.
    DataSource frequencySource;
    DataSource channelMapSource;
    DataSource importSource;

    // The main window's state that commands change.
    MainWindowModel window;

    // The profile editors' working copies, loaded once and kept for the whole run.
    KeySetupModel keySetup;
    ControlPanelModel controlPanel;
    ModeDefaultsModel modeDefaults;

    // The Esc flag and the end request; once the end is requested prompts() asks nothing more.
    RunState &run() { return m_run; }
    const RunState &run() const { return m_run; }

private:
    UserPrompts &m_prompts;
    SerialPort &m_serial;
    ParallelPort &m_parallel;
    Clock &m_clock;
    SettingsStore m_settings;
    Options m_options{m_settings};
    RunState m_run;
    EndAwarePrompts m_endAware{m_prompts, m_run};
};
