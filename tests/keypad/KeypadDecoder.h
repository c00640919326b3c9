#pragma once

#include "keypad/PortLog.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// Reads the port traffic back the way the keypad interface sees it, written
// from the wiring alone: a crossing is taken when the strobe goes active, its
// index from D0-D5 and the key-down flag from D6 (serial, after the receiver's
// bit reversal) or D7 (parallel).
struct DecodedPress
{
    int index = -1;
    double down = 0; // virtual ms when the key-down byte was taken
    double up = 0;   // when the key-up byte was taken
    double hold() const { return up - down; }
    double setup = 0;       // parallel: data on the lines before the down strobe
    double strobeWidth = 0; // how long the strobe was active for the down byte
};

struct DecodedTraffic
{
    std::vector<DecodedPress> presses;
    QStringList faults; // anything the interface would not take as a clean key press
    int modeWrites = 0; // parallel: base + 3 set to 130
};

// Parallel writes at base, base + 2 and base + 3 from a recording port.
DecodedTraffic decodeParallel(const PortLog &log, std::uint16_t base);

// Serial bytes with the time each was on the line.
struct TimedByte
{
    std::uint8_t value;
    double time;
};
DecodedTraffic decodeSerial(const std::vector<TimedByte> &bytes);
// Serial entries of a log, one TimedByte per byte.
std::vector<TimedByte> serialBytes(const PortLog &log);

// The names of the keys pressed on a parallel port at base, in order, with
// "<pause>" for every 100 ms wait made outside a key press.
QStringList pressedNames(const PortLog &log, std::uint16_t base, const std::array<QString, 65> &keyNames);
