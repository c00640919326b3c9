/*
 * Asks a yes/no question about an error and shows the explanation for the error's number only on
 * Yes; the result says whether it was shown.
 */
#include "app/ErrorQuestion.h"

#include "app/RunError.h"

bool askAboutError(UserPrompts &prompts, const RunError &error, const QString &text, const QString &title,
                   UserPrompts::Icon icon)
{
    if (prompts.ask(text, title, UserPrompts::Buttons::YesNo, icon) != UserPrompts::Answer::Yes)
        return false;
    prompts.explainError(error.number());
    return true;
}
