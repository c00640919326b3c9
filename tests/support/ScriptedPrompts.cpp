/*
 * Test double for the prompts: every method first appends a Call to m_calls, then answers from the
 * front of its queue. An empty queue records a gtest failure and returns a default, so the command
 * under test keeps running. The reporting methods filter that one record.
 */
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

UserPrompts::Answer ScriptedPrompts::messageBox(const Message &message)
{
    m_calls.push_back({Kind::Message, message, {}, {}, {}, 0});
    // An OK-only box returns Ok without taking a queued answer, so tests queue answers only for
    // real questions.
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << message.text.toStdString();
        // With nothing queued, a three-button box gets Cancel and any other gets No.
        return message.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QString ScriptedPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    Message m;
    m.text = prompt;
    m.title = title;
    m_calls.push_back({Kind::Input, m, defaultText, {}, {}, 0});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return {};
    }
    const QString s = m_inputs.front();
    m_inputs.pop_front();
    return s;
}

QString ScriptedPrompts::chooseFile(const QString &filter, const QString &startDirectory)
{
    m_calls.push_back({Kind::File, {}, filter, startDirectory, {}, 0});
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file chooser: " << filter.toStdString();
        return {};
    }
    const QString s = m_files.front();
    m_files.pop_front();
    return s;
}

QString ScriptedPrompts::chooseSaveFile(const QString &filter, const QString &proposedPath)
{
    // Shares m_files with chooseFile, so answers queued by answerFile go to open and save choosers
    // in the order they are called.
    m_calls.push_back({Kind::SaveFile, {}, filter, proposedPath, {}, 0});
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected save chooser: " << proposedPath.toStdString();
        return {};
    }
    const QString s = m_files.front();
    m_files.pop_front();
    return s;
}

QString ScriptedPrompts::chooseTable(const QStringList &tables)
{
    m_calls.push_back({Kind::Table, {}, {}, {}, tables, 0});
    if (m_tables.empty()) {
        ADD_FAILURE() << "unexpected table chooser";
        return {};
    }
    const QString s = m_tables.front();
    m_tables.pop_front();
    return s;
}

void ScriptedPrompts::explainError(int errorNumber)
{
    m_calls.push_back({Kind::Explain, {}, {}, {}, {}, errorNumber});
}

void ScriptedPrompts::beep()
{
    m_calls.push_back({Kind::Beep, {}, {}, {}, {}, 0});
}

void ScriptedPrompts::setBusy(bool busy)
{
    // The on/off state is kept in the number field as 1 or 0.
    m_calls.push_back({Kind::Busy, {}, {}, {}, {}, busy ? 1 : 0});
}

void ScriptedPrompts::processEvents()
{
    m_calls.push_back({Kind::Events, {}, {}, {}, {}, 0});
    // The counter is raised before comparing, so counts run from 1 and n = 0 never fires. At the
    // same n the flag is set before the action runs, and onEvents runs afterwards on every call.
    if (++m_events == m_flagAt && m_flag)
        *m_flag = true;
    if (m_events == m_actionAt && m_action)
        m_action();
    if (onEvents)
        onEvents();
}

void ScriptedPrompts::progress(const QString &title, const QString &text)
{
    Message m;
    m.title = title;
    // The title goes into the message and the progress text into the filter field.
    m_calls.push_back({Kind::Progress, m, text, {}, {}, 0});
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Call &c : m_calls)
        if (c.kind == Kind::Message)
            out << c.message.text;
    return out;
}

std::vector<UserPrompts::Message> ScriptedPrompts::messageBoxes() const
{
    std::vector<Message> out;
    for (const Call &c : m_calls)
        if (c.kind == Kind::Message)
            out.push_back(c.message);
    return out;
}

int ScriptedPrompts::count(Kind kind) const
{
    int n = 0;
    for (const Call &c : m_calls)
        n += c.kind == kind;
    return n;
}

bool ScriptedPrompts::allAnswersUsed() const
{
    // Covers the four answer queues only.
    return m_answers.empty() && m_inputs.empty() && m_files.empty() && m_tables.empty();
}
