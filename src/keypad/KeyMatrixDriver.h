#pragma once

#include <QString>
#include <cstdint>

class Program;

// The only code that talks to the keypad interface. Every call reads KeyName,
// DataPort and DelayFactor afresh, so a reloaded profile takes effect with the
// next key. Once the program's end has been requested, nothing is sent any
// more and every press returns false, so callers unwind.

// Presses and releases the first of KeyName[0..55] that equals name exactly.
// A name no entry carries is fatal: the user is told and the program's end is
// requested. False also when the port could not take the key.
bool PressKey(Program &program, const QString &name);

// Presses and releases crossing index (0-55) on DataPort: 1-4 the serial port
// COM1-COM4, anything above 4 the I/O base address of a parallel port.
bool SendKeyCode(Program &program, int index);

// Presses each character of text as the key of that one-character name.
// Stops at the first key that fails and returns false: typing on into a port
// that cannot take the keys would only repeat its message.
bool TypeKeys(Program &program, const QString &text);

// Busy wait of count x DelayFactor + 1 floating-point divisions; returns how
// many it made.
std::int64_t DelayLoop(Program &program, int count);

// One press and release of every crossing, stopping at the first that fails,
// under the command lock.
void ResetInterface(Program &program);
