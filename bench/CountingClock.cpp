#include "CountingClock.h"

void CountingClock::sleep(std::int64_t ms)
{
    requested += double(ms);
    m_real.sleep(ms);
}

void CountingClock::sleepFrom(double start, std::int64_t ms)
{
    requested += double(ms);
    m_real.sleepFrom(start, ms);
}

double CountingClock::now() const
{
    return m_real.now();
}
