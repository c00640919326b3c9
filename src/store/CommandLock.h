#pragma once

class MainWindowModel;
class UserPrompts;

// Held by every command that walks records or keys and lets events run: the
// window disables its other commands, tabs, paging, grids and drops, so that
// nothing re-enters from the pending-event points (Esc stays live), and the
// busy pointer shows until the walk ends, also after an error.
class CommandLock
{
public:
    CommandLock(MainWindowModel &window, UserPrompts &prompts);
    ~CommandLock();
    CommandLock(const CommandLock &) = delete;
    CommandLock &operator=(const CommandLock &) = delete;

private:
    MainWindowModel &m_window;
    UserPrompts &m_prompts;
    bool m_previous;
};
