#pragma once

#include <QString>

// A command line that does not say what to do: told with the command's name
// and ends with exit status 2.
class UsageError
{
public:
    explicit UsageError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
