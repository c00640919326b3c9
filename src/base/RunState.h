#pragma once

#include <functional>

// What a running command checks between its steps: whether the user pressed
// Esc, and whether the program's end has been asked for.
class RunState
{
public:
    // Set by the Esc key while a walk runs; each walk clears it as it starts
    // and stops at the next pending-events point that sees it set.
    bool EscPressed = false;

    // Ending the program: commands ask for it and return; the window side
    // carries it out. Never exit() from inside a command. From then on no key
    // is sent and the program's prompts ask nothing more.
    void requestEnd();
    bool endRequested() const { return m_endRequested; }
    std::function<void()> onEndRequested;

private:
    bool m_endRequested = false;
};
