/*
 * Only the first request sets the flag and runs onEndRequested.
 */
#include "base/RunState.h"

void RunState::requestEnd()
{
    if (m_endRequested)
        return;
    m_endRequested = true;
    if (onEndRequested)
        onEndRequested();
}
