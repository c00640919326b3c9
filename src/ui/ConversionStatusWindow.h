#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// "Converting Database": shown without blocking while a conversion runs. Esc
// pressed in it reaches the main window's key filter through its parent.
class ConversionStatusWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ConversionStatusWindow(QWidget *parent = nullptr);

    void setStatus(const QString &countLine, int done, int total);
    QString countLine() const;
    int done() const;
    // Centred across, a quarter of the free height from the top.
    void placeOnScreen();

private:
    QLabel *m_count;
    QProgressBar *m_progress;
};
