#pragma once

#include "base/UserPrompts.h"

class RunError;

// The recurring question after an unexpected failure: "... Do you want to know
// more about this error?" (Yes/No); Yes shows the error's explanation.
// Returns true when the user answered Yes.
bool askAboutError(UserPrompts &prompts, const RunError &error, const QString &text, const QString &title,
                   UserPrompts::Icon icon = UserPrompts::Icon::Critical);

// The question after a command's work failed where no more particular text fits.
QString operationErrorQuestion();

// The title of the questions after something the program needs failed to load or open.
QString initializationErrorTitle();
