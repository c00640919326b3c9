/*
 * Scoped lock: the constructor saves the window's earlier lock flag, then locks and shows busy;
 * the destructor puts the saved flag back, so a nested lock leaves an outer one in force.
 */
#include "store/CommandLock.h"

#include "base/UserPrompts.h"
#include "store/MainWindowModel.h"

CommandLock::CommandLock(MainWindowModel &window, UserPrompts &prompts)
    : m_window(window), m_prompts(prompts), m_previous(window.commandsLocked)
{
    m_window.commandsLocked = true;
    m_prompts.setBusy(true);
    m_window.notify();
}

CommandLock::~CommandLock()
{
    m_window.commandsLocked = m_previous;
    m_prompts.setBusy(false);
    m_window.notify();
}
