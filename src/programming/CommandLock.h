#pragma once

class MainWindowModel;
class Program;

// Locks the window's other commands while a download runs: its pending-event
// points must not start a second command. Esc stays live.
class CommandLock
{
public:
    explicit CommandLock(Program &program);
    ~CommandLock();
    CommandLock(const CommandLock &) = delete;
    CommandLock &operator=(const CommandLock &) = delete;

private:
    MainWindowModel &m_window;
    bool m_previous;
};
