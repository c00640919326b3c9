#pragma once

#include "app/Program.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/PseudoTerminal.h"
#include "keypad/RecordingParallelPort.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

// A Program whose serial port is the real device layer on a pseudo-terminal
// (COM1 is the pty's slave through the "Ports" settings) and whose clock logs
// the waits together with the bytes seen on the master side before each.
struct PtyProgram
{
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    PseudoTerminal pty;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    DeviceSerialPort serial{settings};
    RecordingParallelPort parallel{log};
    PtyWitnessClock clock{log, pty};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};

    PtyProgram()
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                             pty.slaveName());
        program.profile().DataPort = 1;
    }
};
