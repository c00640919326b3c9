#include "store/GridKeys.h"

#include "app/Program.h"
#include "base/UserPrompts.h"

void GridKeys::Escape(Program &program)
{
    program.run().EscPressed = true;
}

void GridKeys::Arrow(Program &program)
{
    // The grid pages through a bank; scrolling it by keys leaves the page captions behind.
    program.prompts().show(QStringLiteral("Pressing the arrow keys can cause confusing results. STOP IT!"));
}
