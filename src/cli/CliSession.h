#pragma once

#include "app/Program.h"
#include "cli/TerminalPrompts.h"
#include "keypad/DeviceParallelPort.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/SystemClock.h"

#include <QString>

// One run of the command line: the program's parts on the terminal's
// prompts, the real devices of the "Ports" settings and the system clock,
// brought up by the window's own start-up (data directory seeded on first
// use, profile read, default stores opened) without a window.
class CliSession
{
public:
    struct Setup
    {
        QString model;      // empty: the last active scanner
        QString portDevice; // empty: the "Ports" settings
        bool openPort = false;
        bool assumeYes = false;
    };

    explicit CliSession(const Setup &setup);
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // Seeds the data directory and reads the install path; false after
    // telling why it cannot be used.
    bool prepareDataDirectory();
    // prepareDataDirectory, then the window's start-up. False when it ended
    // the program (the user has been told).
    bool start();

    Program &program() { return m_program; }
    TerminalPrompts &prompts() { return m_prompts; }
    // The install directory, ending in "/".
    QString installPath() const { return m_program.preferences().InstallPath; }

private:
    Setup m_setup;
    TerminalPrompts m_prompts;
    DeviceSerialPort m_serial{SettingsStore()};
    DeviceParallelPort m_parallel{m_prompts, SettingsStore()};
    SystemClock m_clock;
    Program m_program{m_prompts, m_serial, m_parallel, m_clock};
};
