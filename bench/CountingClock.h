#pragma once

#include "keypad/SystemClock.h"

// The real clock, adding up the waits asked of it.
class CountingClock : public Clock
{
public:
    void sleep(std::int64_t ms) override;
    void sleepFrom(double start, std::int64_t ms) override;
    void sleepLater(double start, std::int64_t ms) override;
    void settle() override { m_real.settle(); }
    void relax() override { m_real.relax(); }
    double now() const override;

    double requested = 0;

private:
    SystemClock m_real;
};
