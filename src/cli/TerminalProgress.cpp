/*
 * Draws a progress bar with counts and rate on one stderr line, redrawn in place by a carriage
 * return and an erase-line escape. The first show() starts the clock, and finish() ends the line
 * and resets all state so the next show() starts a new run.
 */
#include "cli/TerminalProgress.h"

#include <cstdio>

namespace {
constexpr int barWidth = 30;
// The line is drawn again at most this often, and always at the end.
constexpr qint64 redrawMs = 100;
} // namespace

TerminalProgress::TerminalProgress(bool enabled) : m_enabled(enabled) {}

void TerminalProgress::show(qint64 done, qint64 total, const QString &text)
{
    if (!m_enabled)
        return;
    if (!m_started.isValid())
        m_started.start();
    const qint64 elapsed = m_started.elapsed();
    // Drops a redraw that comes within redrawMs of the last one, except the first draw and any
    // draw where done has reached total.
    if (m_lastDraw >= 0 && elapsed - m_lastDraw < redrawMs && done < total)
        return;
    m_lastDraw = elapsed;
    // done is clamped to total so the bar cannot overfill; e.g. 7 of 20 fills 30*7/20 = 10 of the
    // 30 cells.
    const int filled = total > 0 ? int(barWidth * std::min(done, total) / total) : 0;
    const double rate = elapsed > 0 ? double(done) * 1000.0 / double(elapsed) : 0.0;
    const QString line = QStringLiteral("\r\x1b[K[%1%2] %3/%4  %5/s  %6")
                             .arg(QString(filled, u'#'), QString(barWidth - filled, u'-'))
                             .arg(done)
                             .arg(total)
                             .arg(rate, 0, 'f', 1)
                             .arg(text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalProgress::finish()
{
    if (m_drawn)
        std::fputs("\n", stderr);
    m_drawn = false;
    m_lastDraw = -1;
    m_started.invalidate();
}
