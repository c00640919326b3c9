/*
 * Paints the start-up picture in code into a 480 by 280 pixmap: a dark vertical gradient, radio
 * arcs, a drawn scanner with display and keypad, and the title text. The picture is shown as a
 * splash screen centred on the primary screen.
 */
#include "ui/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

SplashWindow::SplashWindow() : QSplashScreen(picture())
{
    // Subtracting the widget's own centre from the screen centre gives the top-left point that
    // centres it; with no primary screen the window stays where Qt placed it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QPixmap SplashWindow::picture()
{
    QPixmap pixmap(480, 280);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 280);
    sky.setColorAt(0, QColor(18, 40, 72));
    sky.setColorAt(1, QColor(6, 14, 28));
    p.fillRect(pixmap.rect(), sky);

    // Radio waves from an antenna tip.
    const QPointF tip(380, 70);
    p.setPen(QPen(QColor(110, 200, 255, 150), 3));
    // Draws four arcs, of radius 20, 40, 60 and 80, around the tip. Qt angles are in sixteenths of
    // a degree, so each arc starts at 20 degrees and spans 140, which puts it above the antenna.
    for (int r = 20; r <= 80; r += 20)
        p.drawArc(QRectF(tip.x() - r, tip.y() - r, 2 * r, 2 * r), 20 * 16, 140 * 16);

    // The scanner: a body, a display and a keypad.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 66, 78));
    p.drawRoundedRect(QRectF(300, 90, 140, 160), 12, 12);
    p.setBrush(QColor(80, 86, 98));
    p.drawRect(QRectF(374, 70, 8, 24));
    p.setBrush(QColor(150, 230, 120));
    p.drawRoundedRect(QRectF(314, 104, 112, 34), 4, 4);
    p.setPen(QColor(20, 60, 20));
    p.setFont(QFont(QStringLiteral("Monospace"), 13, QFont::Bold));
    p.drawText(QRectF(314, 104, 112, 34), Qt::AlignCenter, QStringLiteral("162.5500"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 204, 212));
    // Draws a 4 by 4 keypad of 21 by 16 keys on a 27 by 24 pitch, covering x 318 to 420 and y 150
    // to 238, inside the body's 300 to 440 and 90 to 250.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRoundedRect(QRectF(318 + col * 27, 150 + row * 24, 21, 16), 3, 3);

    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 36, QFont::Bold));
    p.drawText(QRectF(30, 80, 260, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dialoom"));
    p.setPen(QColor(170, 200, 230));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 12));
    p.drawText(QRectF(32, 140, 260, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Scanner programming through your keypad interface"));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 9));
    p.drawText(QRectF(32, 240, 260, 20), Qt::AlignLeft, QStringLiteral("Starting..."));
    return pixmap;
}
