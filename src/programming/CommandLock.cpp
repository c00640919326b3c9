/*
 * Sets the window's commandsLocked for the object's lifetime and restores the earlier value, so a
 * lock taken inside another leaves it still set.
 */
#include "programming/CommandLock.h"

#include "app/Program.h"

CommandLock::CommandLock(Program &program)
    : m_window(program.window), m_previous(program.window.commandsLocked)
{
    m_window.commandsLocked = true;
    m_window.notify();
}

CommandLock::~CommandLock()
{
    m_window.commandsLocked = m_previous;
    m_window.notify();
}
