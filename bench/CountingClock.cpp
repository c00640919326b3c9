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

void CountingClock::sleepLater(double start, std::int64_t ms)
{
    requested += double(ms);
    m_real.sleepLater(start, ms);
}

double CountingClock::now() const
{
    return m_real.now();
}
