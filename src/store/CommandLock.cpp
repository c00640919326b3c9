#include "store/CommandLock.h"

#include "app/Program.h"
#include "base/UserPrompts.h"

CommandLock::CommandLock(Program &program)
    : m_window(program.window), m_prompts(program.prompts()), m_previous(program.window.commandsLocked)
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
