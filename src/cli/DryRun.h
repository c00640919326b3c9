#pragma once

#include "keypad/Devices.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/VirtualClock.h"
#include "profile/Preferences.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

struct ScannerProfile;
class SerialPort;
class UserPrompts;

// Devices that send nothing: a download run on them presses its keys into
// recording ports on a virtual clock, so that what it would press, and when,
// can be listed as it goes. The record of what the scanner holds is read from
// the data directory but written to a copy that disappears with the dry run.
class DryRun
{
public:
    // One key (or, for a model that takes command lines, one line) and the
    // milliseconds from its start to the start of the next, or to the end.
    struct Step
    {
        QString what;
        double wait;
    };
    // Each step is handed to `listed` once the next one starts (the last by
    // finish()), and nothing of it is kept: the whole of a 32,767-channel map
    // runs in the memory of one key.
    DryRun(const ScannerProfile &profile, const Preferences &preferences, const SerialPort &realSerial,
           UserPrompts &prompts, std::function<void(const Step &)> listed);

    Devices &devices() { return m_devices; }
    // The preferences with the copy of the record as its data directory.
    const Preferences &preferences() const { return m_preferences; }

    // Lists the last step; the lines of a model that takes command lines are
    // all listed here.
    void finish();
    int steps() const { return m_steps; }
    double totalMs() const { return m_log.time; }

private:
    struct Press
    {
        QString key;
        double at;
    };
    void list(const Press &press, double end);
    const ScannerProfile &m_profile;
    Preferences m_preferences;
    QTemporaryDir m_dir;
    PortLog m_log;
    RecordingSerialPort m_serial{m_log};
    RecordingParallelPort m_parallel{m_log};
    VirtualClock m_clock{m_log};
    Devices m_devices;
    std::function<void(const Step &)> m_listed;
    std::optional<Press> m_pending;
    int m_steps = 0;
};
