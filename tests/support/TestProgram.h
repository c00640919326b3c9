#pragma once

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "keypad/KeyMatrixDriver.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "programming/SequencePlayer.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <utility>
#include <functional>

// A Program wired to scripted prompts, recording ports, a virtual clock and a
// settings directory of its own that disappears with the fixture.
struct TestProgram
{
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    RecordingSerialPort serial{log};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};

    // A path inside the fixture's temporary directory.
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Puts the window on a page without walking to it, so a test can start from
// any page whatever the record.
struct WindowModelAccess
{
    static void setCurrentPage(MainWindowModel &window, int page) { window.m_currentPage = page; }
};

// The key driver on a program's profile, devices and run state.
inline KeyMatrixDriver keysOf(Program &p)
{
    return KeyMatrixDriver(p.profile(), p.devices(), p.run());
}

// The sequence players on a program's parts.
inline SequencePlayer playerOf(Program &p)
{
    return SequencePlayer(p.profile(), p.devices(), p.run(), p.stores(), p.window);
}

// A programming command built from a program's parts as the window builds it:
// profile, devices, run state, stores, window model and preferences, then any
// arguments of its own.
template <class Command, class... Extra> Command commandOf(Program &p, Extra &&...extra)
{
    return Command(p.profile(), p.devices(), p.run(), p.stores(), p.window, p.preferences(),
                   std::forward<Extra>(extra)...);
}

// How the menus rewrite the profile once a start-up default is stored.
inline std::function<bool()> profileSaver(Program &program)
{
    return [&program] { return ActiveProfile(program).SaveProfile(); };
}
