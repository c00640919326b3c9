#pragma once

#include <QString>
#include <optional>

// A serial line in the "9600,N,8,1" form: baud rate, parity letter (N, E, O,
// M, S), data bits (5-8) and stop bits (1, 1.5, 2).
struct LineSettings
{
    enum class StopBits { One, OneAndHalf, Two };

    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    // Blanks around the fields and a lower-case parity letter are accepted;
    // nothing when the text does not describe a line the port can run.
    static std::optional<LineSettings> parse(const QString &text);
};
