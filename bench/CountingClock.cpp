#include "CountingClock.h"

void CountingClock::sleep(std::int64_t ms)
{
    requested += double(ms);
    m_real.sleep(ms);
}

double CountingClock::now() const
{
    return m_real.now();
}
