#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// What the recording ports and clock saw, in order, on one virtual time line.
struct PortLog
{
    enum class Kind { Parallel, Serial, Sleep, SerialOpen, SerialClose, SerialSettings, SerialDrain };
    struct Entry
    {
        Kind kind;
        double time;           // virtual milliseconds when it happened
        std::uint16_t address; // parallel writes
        std::uint8_t value;    // parallel writes
        QByteArray bytes;      // serial output, or the settings text
        std::int64_t ms;       // sleeps
    };
    std::vector<Entry> entries;
    double time = 0;

    void clear()
    {
        entries.clear();
        time = 0;
    }
};
