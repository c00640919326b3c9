#pragma once

// Ctrl+C on the terminal: the handler only sets a flag, which the prompts'
// look at pending events turns into Esc, so a walk stops after the current
// record or key the way Esc stops it in the window. A second Ctrl+C ends the
// program at once (the record of what was sent is kept channel by channel).
class InterruptSignal
{
public:
    // Installs the handler for SIGINT.
    static void install();
    static bool pending();

private:
    static void handle(int signal);
};
