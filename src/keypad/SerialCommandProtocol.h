#pragma once

#include <QString>
#include <cstdint>

class Program;

// What one serial download sends; the numbers are the ones downloads have always used.
enum class DownloadKind : std::int16_t { Bank = 2, Channel = 3 };

// The PRO64 takes text command lines on its serial line instead of key
// presses: "$999*" starts programming, "$902,CCCC,FFFF.FFFF*" stores one
// channel, "$904,0*" ends. Each line carries its checksum and CR LF. Nothing
// is ever read back from the scanner.
class SerialCommandProtocol
{
public:
    explicit SerialCommandProtocol(Program &program);

    // Sends the start command, then the channel map's current record or the
    // bank shown on the bank tabs, then the end command.
    // Esc in a bank run sends the end command at once and leaves the record
    // where the walk stopped. A failed write ends the run with the
    // "Communication Error" question and no end command after it, and false.
    bool SendSerialDownload(DownloadKind kind);

    // Frames one command line and writes it. The line has left the driver and
    // its line time has passed before the pause after it begins, so lines
    // never run into each other at a low baud rate. Throws RunError.
    void SendCommand(const QString &text);

    // The "$902" line for the current record as channel n. A frequency the
    // command cannot carry is told to the user and nothing is sent.
    void SendChannel(std::int64_t n);

private:
    // False when Esc ended the run (the end command is then already sent).
    bool sendBank();
    void waitForLine(double start, qsizetype bytes);

    Program &m_program;
};
