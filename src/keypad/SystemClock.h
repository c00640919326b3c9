#pragma once

#include "keypad/Clock.h"

// The real clock: sleeps block the calling thread.
class SystemClock : public Clock
{
public:
    void sleep(std::int64_t milliseconds) override;
    double now() const override;
};
