#pragma once

#include <QElapsedTimer>
#include <QString>

// The one-line progress bar of a long command on stderr, with the count and
// the rate. Drawn only when stderr is a terminal; otherwise nothing is written.
class TerminalProgress
{
public:
    explicit TerminalProgress(bool enabled);

    bool enabled() const { return m_enabled; }
    // `done` of `total` items; `text` follows the figures.
    void show(qint64 done, qint64 total, const QString &text = QString());
    // Ends the line when one was drawn.
    void finish();

private:
    bool m_enabled;
    bool m_drawn = false;
    QElapsedTimer m_started;
    qint64 m_lastDraw = -1;
};
