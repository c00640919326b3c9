#pragma once

#include <QMainWindow>

class Program;

// The working window: renders the program-wide state and forwards commands.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Program &program, QWidget *parent = nullptr);

private:
    Program &m_program;
};
