/*
 * Answers every message box No but keeps its text, and times each look at pending events, setting
 * *esc at look number escAt.
 */
#include "ImportPrompts.h"

#include <algorithm>

UserPrompts::Answer ImportPrompts::messageBox(const Message &message)
{
    lastMessage = message.text;
    return Answer::No;
}

void ImportPrompts::processEvents()
{
    const Clock::time_point now = Clock::now();
    if (events > 1) // the first look is before the walk
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    // An escAt of 0 never presses Esc, since the count starts at 1.
    if (++events == escAt) {
        *esc = true;
        escTime = now;
    }
}
