#pragma once

#include "keypad/DeadlineChain.h"

#include <QString>
#include <cstdint>

class Devices;

// The PRO64 takes text command lines on its serial line instead of key
// presses: "$999*" starts programming, "$902,CCCC,FFFF.FFFF*" stores one
// channel, "$904,0*" ends. Each line carries its checksum and CR LF. Nothing
// is ever read back from the scanner. This is the line level only: what goes
// into the lines is the caller's.
class SerialCommandProtocol
{
public:
    explicit SerialCommandProtocol(Devices &devices);

    // Frames one command line and writes it. The line has left the driver and
    // its line time has passed before the next line or sleep begins, so lines
    // never run into each other at a low baud rate. Throws RunError.
    void SendCommand(const QString &text);

    // The start ("$999*") and end ("$904,0*") commands; throw RunError.
    void sendStart();
    void sendEnd();

    // The "$902" line for channel n with the frequency as stored. A frequency
    // the command cannot carry is told to the user and nothing is sent.
    // Throws RunError.
    void SendChannel(std::int64_t n, const QString &storedFrequency);

private:
    void waitForLine(double begun, double ended, qsizetype bytes);

    Devices &m_devices;
    // Each line's time is measured from the line before it.
    DeadlineChain m_chain;
};
