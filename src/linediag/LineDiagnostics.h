#pragma once

#include <QString>
#include <array>
#include <cstdint>

class ParallelPort;
class SerialPort;
class UserPrompts;

// The interface diagnostics: eight check boxes form a byte that goes to the
// chosen port at each click, so every data line of the keypad interface can be
// switched by hand. The port values are the main program's: 1-4 for COM1-COM4,
// 956, 888 and 632 for the parallel ports at 3BC, 378 and 278 hexadecimal.
class LineDiagnostics
{
public:
    struct Option
    {
        const char *caption;
        int portValue;
    };
    static constexpr std::array<Option, 7> options{{{"LPT1 at Hex 3BC", 956},
                                                    {"LPT1 at Hex 378", 888},
                                                    {"LPT2 at Hex 278", 632},
                                                    {"COM1", 1},
                                                    {"COM2", 2},
                                                    {"COM3", 3},
                                                    {"COM4", 4}}};
    static constexpr int startOption = 1;
    static constexpr const char *version = "6.1";

    LineDiagnostics(SerialPort &serial, ParallelPort &parallel, UserPrompts &prompts);

    // Window load: LPT1 at 378 with its captions. Nothing is written.
    void start();
    // A click on port option i (0-6).
    void chooseOption(int i);
    // A click on box `bit` that leaves it `on`: the byte of all boxes is written at once.
    void setBit(int bit, bool on);

    int portValue() const { return m_portValue; }
    bool isSerial() const { return m_portValue <= 4; }
    bool bit(int i) const { return m_bits[std::size_t(i)]; }
    // The box captions for the port kind last chosen.
    QString caption(int i) const;
    // The byte of the checked boxes, box i weighing 2^i.
    std::uint8_t dataByte() const;
    // Bit 7 becomes bit 0, bit 6 bit 1, and so on: the serial interface's order.
    static std::uint8_t reversed(std::uint8_t value);

private:
    void tellSerialError(const QString &reason);

    SerialPort &m_serial;
    ParallelPort &m_parallel;
    UserPrompts &m_prompts;
    int m_portValue = 888;
    bool m_serialCaptions = false;
    std::array<bool, 8> m_bits{};
    QString m_openFailure;     // why the chosen serial port did not open
    bool m_toldClosed = false; // a click on a closed port is told once per choice of port
};
