#pragma once

class RunState;
class UserPrompts;

// Keys pressed on the main window and its grids.
class GridKeys
{
public:
    // Esc anywhere in the window: long operations stop at their next check.
    static void escape(RunState &run);
    // Up or Down arrow in either grid; the key still acts on the grid afterwards.
    static void arrow(UserPrompts &prompts);
};
