#pragma once

#include "base/UserPrompts.h"

// Prompts that never wait for a user: message boxes are answered and counted,
// every other question is left unanswered.
class BenchPrompts : public UserPrompts
{
public:
    enum class Questions {
        AnswerYes, // Yes to every question; only plain messages are counted
        AnswerOk,  // Ok to every box, each one counted
    };

    explicit BenchPrompts(Questions questions) : m_questions(questions) {}

    Answer messageBox(const Message &m) override;
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFile(const QString &, const QString &) override { return {}; }
    QString chooseTable(const QStringList &) override { return {}; }
    void explainError(int) override {}
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}

    int messages = 0;

private:
    Questions m_questions;
};
