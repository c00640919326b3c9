#pragma once

#include "BenchPrompts.h"
#include "CountingClock.h"
#include "LineWitness.h"
#include "app/Program.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"

#include <QTemporaryDir>
#include <memory>

// A program with the real clock whose COM1 is the slave side of a fresh
// pseudo-terminal; the master side, non-blocking, is the benchmark's to read.
struct PtyBench
{
    QTemporaryDir dir;
    int master = -1;
    int slave = -1;
    BenchPrompts prompts;
    PortLog log;
    CountingClock clock;
    RecordingParallelPort parallel{log};
    std::unique_ptr<DeviceSerialPort> serial;
    std::unique_ptr<LineWitness> witness; // the program's COM1
    std::unique_ptr<Program> program;

    explicit PtyBench(BenchPrompts::Questions questions);
    ~PtyBench();
};
