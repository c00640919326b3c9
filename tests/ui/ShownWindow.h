#pragma once

#include "ui/MainWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The main window, shown and exposed as the user first sees it.
struct ShownMainWindow : MainWindow
{
    explicit ShownMainWindow(Program &program) : MainWindow(program)
    {
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

// Runs `action` once on the first modal window of type T that shows, while
// the command that opened it waits in its exec().
template <typename T> void whenModalShows(const std::function<void(T *)> &action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}
