#pragma once

#include <QMainWindow>

class Program;
class QLabel;
class QMenu;
class QTabBar;

// The working window: renders the program's window model and forwards commands.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Program &program, QWidget *parent = nullptr);

    // Re-reads the window model.
    void render();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenus();

    Program &m_program;
    QLabel *m_databaseCaption;
    QLabel *m_channelCaption;
    QTabBar *m_bankTabs;
    QMenu *m_scannerMenu = nullptr;
    bool m_rendering = false;
    int m_layoutsDone = 0;
};
