#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct ScannerProfile;
class UserPrompts;

// "Select Printer Port": which of the seven ports is chosen and the delay
// factor as typed. It stores nothing itself; the key setup editor reads the
// choice after "Done".
class PortSelection
{
public:
    struct Option
    {
        const char *caption;
        std::int16_t dataPort;
    };
    static const std::array<Option, 7> options;

    int selected = -1; // index into options; -1 when none is chosen
    QString delayFactor;

    // Selects the option of DataPort (none when no option has it) and shows DelayFactor.
    void activate(const ScannerProfile &profile);
    // True when the delay factor is a number from 0 up to 65000 (not included);
    // otherwise tells the user and the dialog stays.
    bool Done(UserPrompts &prompts) const;

    // The question after the serial port `dataPort` failed to open.
    static QString openErrorQuestion(int dataPort);
};
