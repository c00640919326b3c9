/*
 * Expected message boxes and the checks that compare them with what ScriptedPrompts recorded. A
 * Shown built from text alone describes an OK box with the program title and no icon.
 */
#pragma once

#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <vector>

// One message box as the user sees it.
struct Shown
{
    QString text;
    QString title = QStringLiteral("Dialoom");
    UserPrompts::Buttons buttons = UserPrompts::Buttons::Ok;
    UserPrompts::Icon icon = UserPrompts::Icon::None;
};

// The question a settings file that cannot be written raises.
inline Shown saveConfigurationError()
{
    // A Yes/No question with a critical icon.
    return {QStringLiteral("An error occurred while trying to save the configuration file. Do you want to "
                           "know more about this error?"),
            QStringLiteral("Save Configuration Error"), UserPrompts::Buttons::YesNo,
            UserPrompts::Icon::Critical};
}

inline void expectBox(const UserPrompts::Message &box, const Shown &expected)
{
    EXPECT_EQ(box.text.toStdString(), expected.text.toStdString());
    // Each later check carries the expected text, so a failure says which box it concerns.
    EXPECT_EQ(box.title.toStdString(), expected.title.toStdString()) << expected.text.toStdString();
    EXPECT_EQ(box.buttons, expected.buttons) << expected.text.toStdString();
    EXPECT_EQ(box.icon, expected.icon) << expected.text.toStdString();
}

// The message boxes shown, all of them, in order.
inline void expectShown(const ScriptedPrompts &prompts, const std::vector<Shown> &expected)
{
    const std::vector<UserPrompts::Message> boxes = prompts.messageBoxes();
    // ASSERT returns before the loop when the counts differ, which keeps both indexes in range.
    // The failure lists every shown text, one per line.
    ASSERT_EQ(boxes.size(), expected.size()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        expectBox(boxes[i], expected[i]);
}
