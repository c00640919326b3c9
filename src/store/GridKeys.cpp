#include "store/GridKeys.h"

#include "base/RunState.h"
#include "base/UserPrompts.h"

void GridKeys::escape(RunState &run)
{
    run.EscPressed = true;
}

void GridKeys::arrow(UserPrompts &prompts)
{
    // The grid pages through a bank; scrolling it by keys leaves the page captions behind.
    prompts.show(QStringLiteral("Pressing the arrow keys can cause confusing results. STOP IT!"));
}
