#pragma once

#include <cstdint>

// Time as the keypad protocol sees it: sleeps that pace the port writes.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual void sleep(std::int64_t milliseconds) = 0;
    // Milliseconds since an arbitrary start; only differences mean anything.
    virtual double now() const = 0;
};
