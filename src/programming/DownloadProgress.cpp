/*
 * A Run scope fills DownloadProgress's fields and emits changed() when it starts, before each
 * channel and when it ends. stop() only sets RunState's EscPressed, so the download treats the
 * window's Stop as an Esc.
 */
#include "programming/DownloadProgress.h"

#include "base/RunState.h"
#include "programming/DurationText.h"

#include <algorithm>

DownloadProgress::Run::Run(DownloadProgress *progress, const QString &title, int total, double milliseconds)
    : m_progress(progress), m_total(milliseconds)
{
    // A window that would vanish at once only flickers.
    if (!m_progress || milliseconds <= 1000)
        m_progress = nullptr;
    if (!m_progress)
        return;
    m_progress->m_shown = true;
    m_progress->m_title = title;
    m_progress->m_label.clear();
    m_progress->m_number = 0;
    m_progress->m_total = total;
    m_progress->m_left = milliseconds;
    Q_EMIT m_progress->changed();
}

DownloadProgress::Run::~Run()
{
    if (!m_progress)
        return;
    m_progress->m_shown = false;
    Q_EMIT m_progress->changed();
}

void DownloadProgress::Run::channel(const QString &label, double milliseconds)
{
    if (!m_progress)
        return;
    m_progress->m_label = label;
    ++m_progress->m_number;
    // Time left is the whole estimate minus the time already passed, never below 0: 5000 total
    // with 3000 passed leaves 2000.
    m_progress->m_left = std::max(m_total - milliseconds, 0.0);
    Q_EMIT m_progress->changed();
}

QString DownloadProgress::countText() const
{
    return QStringLiteral("%1 of %2").arg(m_number).arg(m_total);
}

QString DownloadProgress::timeLeftText() const
{
    return QStringLiteral("About %1 left").arg(durationText(m_left));
}

void DownloadProgress::stop()
{
    m_run.EscPressed = true;
}
