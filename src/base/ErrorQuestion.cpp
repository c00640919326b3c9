/*
 * Puts the Yes/No follow-up after a failure in one place: askAboutError shows the explanation only
 * on Yes, and the two helpers give the usual question text and title.
 */
#include "base/ErrorQuestion.h"

#include "base/RunError.h"

bool askAboutError(UserPrompts &prompts, const RunError &error, const QString &text, const QString &title,
                   UserPrompts::Icon icon)
{
    if (prompts.ask(text, title, UserPrompts::Buttons::YesNo, icon) != UserPrompts::Answer::Yes)
        return false;
    prompts.explainError(error.number());
    return true;
}

QString operationErrorQuestion()
{
    return QStringLiteral(
        "An error occurred while performing this operation. Do you want to know more about this error?");
}

QString initializationErrorTitle()
{
    return QStringLiteral("Initialization Error");
}
