#pragma once

#include "base/UserPrompts.h"

#include <chrono>

// Prompts for the import benchmarks: they answer the file and table
// choosers, keep the longest time between two looks at pending events (how
// long the window would not answer), and can press Esc at the n-th look.
class ImportPrompts : public UserPrompts
{
public:
    using Clock = std::chrono::steady_clock;

    ImportPrompts(QString file, QString table) : m_file(std::move(file)), m_table(std::move(table)) {}

    Answer messageBox(const Message &message) override;
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFile(const QString &, const QString &) override { return m_file; }
    QString chooseTable(const QStringList &) override { return m_table; }
    void explainError(int) override {}
    void beep() override { beepTime = Clock::now(); }
    void setBusy(bool) override {}
    void processEvents() override;
    void progress(const QString &, const QString &) override {}

    int events = 0;
    double longestGap = 0;
    Clock::time_point last;
    int escAt = 0;
    bool *esc = nullptr;
    Clock::time_point escTime;
    Clock::time_point beepTime;
    QString lastMessage;

private:
    QString m_file;
    QString m_table;
};
