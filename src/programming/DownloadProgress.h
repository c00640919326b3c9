#pragma once

#include <QObject>
#include <QString>

class RunState;

// What the progress window of a download shows: the channel being sent,
// "n of N", and the time the keys and waits still to come take. Widget-free:
// the downloads report here, the window renders it on changed() and its
// "Stop" button forwards to stop(), which acts as Esc. Only a download that
// takes more than a second is shown.
class DownloadProgress : public QObject
{
    Q_OBJECT
public:
    explicit DownloadProgress(RunState &run) : m_run(run) {}

    // The part a download plays in it: begun with the whole run's length, the
    // window closes when it goes out of scope, however the download ends.
    class Run
    {
    public:
        // progress may be null: the command then runs without a window.
        Run(DownloadProgress *progress, const QString &title, int total, double milliseconds);
        ~Run();
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

        // Channel `label` is about to be sent; `milliseconds` of the run's
        // keys and waits have passed before it.
        void channel(const QString &label, double milliseconds);

    private:
        DownloadProgress *m_progress;
        double m_total;
    };

    bool shown() const { return m_shown; }
    QString title() const { return m_title; }
    QString label() const { return m_label; }
    int number() const { return m_number; } // 1-based, of total()
    int total() const { return m_total; }
    double millisecondsLeft() const { return m_left; }
    // "12 of 200" and "About 1 minute 10 seconds left".
    QString countText() const;
    QString timeLeftText() const;

    // The window's "Stop": the download stops after the current channel.
    void stop();

Q_SIGNALS:
    void changed();

private:
    RunState &m_run;
    bool m_shown = false;
    QString m_title;
    QString m_label;
    int m_number = 0;
    int m_total = 0;
    double m_left = 0;
};
