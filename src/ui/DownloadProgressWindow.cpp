/*
 * Mirrors a DownloadProgress in a tool window kept above others. Every changed signal re-renders
 * it: the window hides when the progress says it is not shown and reappears with the title,
 * channel label, count, bar and time left when it is. "Stop" only forwards to the progress object.
 */
#include "ui/DownloadProgressWindow.h"

#include "programming/DownloadProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DownloadProgressWindow::DownloadProgressWindow(DownloadProgress &progress, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_progress(progress), m_channel(new QLabel(this)),
      m_count(new QLabel(this)), m_bar(new QProgressBar(this)), m_timeLeft(new QLabel(this)),
      m_stop(new QPushButton(QStringLiteral("Stop"), this))
{
    setObjectName(QStringLiteral("DownloadProgress"));
    m_channel->setObjectName(QStringLiteral("DownloadChannel"));
    m_count->setObjectName(QStringLiteral("DownloadCount"));
    m_timeLeft->setObjectName(QStringLiteral("DownloadTimeLeft"));
    m_stop->setObjectName(QStringLiteral("DownloadStop"));
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(m_channel);
    layout->addWidget(m_count);
    layout->addWidget(m_bar);
    layout->addWidget(m_timeLeft);
    layout->addWidget(m_stop, 0, Qt::AlignCenter);
    setMinimumWidth(320);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_progress.stop(); });
    connect(&m_progress, &DownloadProgress::changed, this, [this] { render(); });
    render();
}

void DownloadProgressWindow::render()
{
    // The window's visibility follows the progress object; it hides itself rather than being
    // hidden by the caller.
    if (!m_progress.shown()) {
        hide();
        return;
    }
    setWindowTitle(m_progress.title());
    m_channel->setText(m_progress.label());
    m_count->setText(m_progress.countText());
    // A total below 1 becomes 1, keeping the range non-empty.
    m_bar->setRange(0, std::max(m_progress.total(), 1));
    // The bar fills with the channels already sent.
    m_bar->setValue(std::max(m_progress.number() - 1, 0));
    m_timeLeft->setText(m_progress.timeLeftText());
    if (isHidden())
        show();
}
