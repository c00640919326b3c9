#include "PeakMemory.h"

#include <fstream>
#include <string>

void PeakMemory::reset()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemory::megabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // VmHWM is given in kB, hence the division by 1024; without that line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
