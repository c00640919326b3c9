#pragma once

#include <QDialog>
#include <QList>
#include <array>

class Program;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Key Matrix Assignments and Setup" (the form Profile): renders the program's
// KeySetupModel and forwards every click and edit to it.
class KeySetupDialog : public QDialog
{
    Q_OBJECT
public:
    KeySetupDialog(Program &program, QWidget *parent);

    // The box for matrix position i (0-55).
    QLineEdit *box(int i) const { return m_boxes[std::size_t(i)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void render();
    // Enables the controls for the editor's modes and disables them all while a key goes out.
    void renderControls();
    int px(int twips) const;

    Program &m_program;
    std::array<QLineEdit *, 56> m_boxes{};
    std::array<QRadioButton *, 3> m_options{};
    std::array<QListWidget *, 3> m_lists{};
    std::array<QPushButton *, 10> m_buttons{}; // by KeySetupModel::Button
    std::array<QLabel *, 4> m_specialLabels{};
    QGroupBox *m_sequences;
    QLabel *m_instruction;
    QLineEdit *m_banks;
    QLineEdit *m_channels;
    // The controls the modes leave enabled, disabled while a key goes out.
    QList<QWidget *> m_pressLocked;
};
