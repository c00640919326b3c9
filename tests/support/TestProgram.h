#pragma once

#include "app/Program.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "profile/ProfileFile.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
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

// How the menus rewrite the profile once a start-up default is stored.
inline std::function<bool()> profileSaver(Program &program)
{
    return [&program] { return ProfileFile(program).SaveProfile(); };
}
