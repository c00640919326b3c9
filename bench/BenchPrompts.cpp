/*
 * Answers each message box at once, returning and counting Ok for plain boxes or in AnswerOk mode.
 */
#include "BenchPrompts.h"

UserPrompts::Answer BenchPrompts::messageBox(const Message &m)
{
    if (m_questions == Questions::AnswerOk || m.buttons == Buttons::Ok) {
        ++messages;
        return Answer::Ok;
    }
    return Answer::Yes;
}
