#pragma once

#include <QList>
#include <QMainWindow>

class Program;
class QMenu;
class QPushButton;

// The manual control panel (the form Scanner): renders the program's
// ControlPanelModel as a grid of key buttons and forwards clicks and the
// "Define" menu to it. Modeless.
class ControlPanelWindow : public QMainWindow
{
    Q_OBJECT
public:
    ControlPanelWindow(Program &program, QWidget *parent);

    // "Full Key Pad".
    void showPanel();
    QList<QPushButton *> buttons() const { return m_buttons; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void render();
    void fit();
    int px(int twips) const;

    Program &m_program;
    QWidget *m_grid;
    QMenu *m_define;
    QList<QPushButton *> m_buttons;
};
