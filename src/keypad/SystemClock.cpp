#include "keypad/SystemClock.h"

#include <chrono>
#include <thread>

void SystemClock::sleep(std::int64_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
