#pragma once

#include "base/RunError.h"

#include <QString>
#include <functional>

// The number of the RunError an action throws, 0 when it throws none.
inline int errorOf(const std::function<void()> &action, QString *description = nullptr)
{
    try {
        action();
    } catch (const RunError &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}
