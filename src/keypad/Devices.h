#pragma once

#include <functional>

class Clock;
class ParallelPort;
class SerialPort;
class UserPrompts;

// What a command talks to outside the program: the user and the scanner's
// ports, paced by the clock. Tests put scripted and recording ones in.
class Devices
{
public:
    Devices(UserPrompts &prompts, SerialPort &serial, ParallelPort &parallel, Clock &clock)
        : m_prompts(prompts), m_serial(serial), m_parallel(parallel), m_clock(clock)
    {}

    UserPrompts &prompts() const { return m_prompts; }
    SerialPort &serial() const { return m_serial; }
    ParallelPort &parallel() const { return m_parallel; }
    Clock &clock() const { return m_clock; }

    // Told of each crossing (0-55) just before the key driver presses it, so
    // that a dry run can list the keys a download would press.
    std::function<void(int index)> keyPressed;

private:
    UserPrompts &m_prompts;
    SerialPort &m_serial;
    ParallelPort &m_parallel;
    Clock &m_clock;
};
