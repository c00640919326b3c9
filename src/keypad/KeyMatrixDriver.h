#pragma once

#include "keypad/DeadlineChain.h"

#include <QString>
#include <cstdint>

class Devices;
class RunState;
struct ScannerProfile;

// The only code that talks to the keypad interface, through the devices, by
// the profile's KeyName, DataPort and DelayFactor. Every call reads them
// afresh, so a reloaded profile takes effect with the next key. Once the
// program's end has been requested, nothing is sent any more and every press
// returns false, so callers unwind.
class KeyMatrixDriver
{
public:
    KeyMatrixDriver(const ScannerProfile &profile, Devices &devices, RunState &run)
        : m_profile(profile), m_devices(devices), m_run(run)
    {}

    // Presses and releases the first of KeyName[0..55] that equals name
    // exactly. A name no entry carries is fatal: the user is told and the
    // program's end is requested. False also when the port could not take the key.
    bool PressKey(const QString &name) const;

    // Presses and releases crossing index (0-55) on DataPort: 1-4 the serial
    // port COM1-COM4, anything above 4 the I/O base address of a parallel port.
    bool SendKeyCode(int index) const;

    // Presses each character of text as the key of that one-character name.
    // Stops at the first key that fails and returns false: typing on into a
    // port that cannot take the keys would only repeat its message.
    bool TypeKeys(const QString &text) const;

    // Busy wait of count x DelayFactor + 1 floating-point divisions; returns
    // how many it made.
    std::int64_t DelayLoop(int count) const;

    // One press and release of every crossing, stopping at the first that
    // fails. Events run after every serial byte: the caller holds the command lock.
    void ResetInterface() const;

    const ScannerProfile &profile() const { return m_profile; }
    Devices &devices() const { return m_devices; }
    RunState &run() const { return m_run; }

private:
    bool sendParallel(std::uint16_t base, int index) const;
    bool sendSerial(int index) const;

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    // Each wait is measured from the write before it.
    mutable DeadlineChain m_chain;
};
