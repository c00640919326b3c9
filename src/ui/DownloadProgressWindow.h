#pragma once

#include <QWidget>

class DownloadProgress;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a download that takes more than a second: the
// channel being sent, "n of N", a bar and the time left. Renders the
// DownloadProgress on every change; "Stop" forwards to it.
class DownloadProgressWindow : public QWidget
{
    Q_OBJECT
public:
    DownloadProgressWindow(DownloadProgress &progress, QWidget *parent);

    QPushButton *stopButton() const { return m_stop; }

private:
    void render();

    DownloadProgress &m_progress;
    QLabel *m_channel;
    QLabel *m_count;
    QProgressBar *m_bar;
    QLabel *m_timeLeft;
    QPushButton *m_stop;
};
