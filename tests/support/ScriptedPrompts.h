#pragma once

#include "base/UserPrompts.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// UserPrompts for tests: every call is recorded in order; questions, input
// boxes, file and table choosers take their answers from queues, and a call
// with no answer queued fails the test. OK-only message boxes need no answer.
class ScriptedPrompts : public UserPrompts
{
public:
    enum class Kind { Message, Input, File, Table, Explain, Beep, Busy, Events, Progress, SaveFile };
    struct Call
    {
        Kind kind;
        Message message;    // Message: as shown; Input: prompt in text, title; Progress: title
        QString filter;     // File: filter; Input: default text; Progress: the text
        QString directory;  // File: start directory; SaveFile: the proposed path
        QStringList tables; // Table: the names offered
        int number = 0;     // Explain: error number; Busy: 1 on, 0 off
    };

    // Queue answers.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerInput(const QString &text) { m_inputs.push_back(text); }
    void answerFile(const QString &path) { m_files.push_back(path); }
    void answerTable(const QString &name) { m_tables.push_back(name); }
    // Sets *flag at the n-th (1-based) call that lets pending events run.
    void setFlagAtEvents(int n, bool *flag)
    {
        m_flagAt = n;
        m_flag = flag;
    }
    // Runs `action` at the n-th (1-based) call that lets pending events run,
    // as a user acting in the middle of a long command would.
    void atEvents(int n, std::function<void()> action)
    {
        m_actionAt = n;
        m_action = std::move(action);
    }
    // Runs at every call that lets pending events run: work that takes time between port writes.
    std::function<void()> onEvents;

    Answer messageBox(const Message &message) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString chooseFile(const QString &filter, const QString &startDirectory) override;
    // Answered from the file queue.
    QString chooseSaveFile(const QString &filter, const QString &proposedPath) override;
    QString chooseTable(const QStringList &tables) override;
    void explainError(int errorNumber) override;
    void beep() override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void progress(const QString &title, const QString &text) override;

    const std::vector<Call> &calls() const { return m_calls; }
    // Texts of the message boxes shown, in order.
    QStringList messages() const;
    std::vector<Message> messageBoxes() const;
    int count(Kind kind) const;
    // True when every queued answer was used.
    bool allAnswersUsed() const;
    void clear() { m_calls.clear(); }
    // Pending-event calls so far; setFlagAtEvents and atEvents count from the start.
    int eventCount() const { return m_events; }

private:
    std::vector<Call> m_calls;
    std::deque<Answer> m_answers;
    std::deque<QString> m_inputs;
    std::deque<QString> m_files;
    std::deque<QString> m_tables;
    int m_events = 0;
    int m_flagAt = 0;
    bool *m_flag = nullptr;
    int m_actionAt = 0;
    std::function<void()> m_action;
};
