#pragma once

#include <QSplashScreen>

// The product picture shown while start-up runs, centred on the screen.
class SplashWindow : public QSplashScreen
{
    Q_OBJECT
public:
    SplashWindow();
    static QPixmap picture();
};
