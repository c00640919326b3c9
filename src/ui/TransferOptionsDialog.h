#pragma once

#include "store/TransferOptions.h"

#include <QDialog>
#include <array>

class Program;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Transfer Options": binds the three options, the count box and the two
// buttons to TransferOptions. Modal to the main window and kept above it.
class TransferOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    TransferOptionsDialog(Program &program, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void render();

    Program &m_program;
    TransferOptions m_options;
    std::array<QRadioButton *, 3> m_choices{};
    QLineEdit *m_count;
    QPushButton *m_transfer;
    QPushButton *m_done;
};
