#include "ui/MainWindow.h"

#include "app/Program.h"

#include <QMenuBar>

MainWindow::MainWindow(Program &program, QWidget *parent) : QMainWindow(parent), m_program(program)
{
    setWindowTitle(QStringLiteral("Dialoom"));
    resize(800, 600);
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    QAction *exit = help->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}
