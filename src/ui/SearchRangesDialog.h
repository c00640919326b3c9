#pragma once

#include <QDialog>

class Program;
class QPushButton;
class QTableView;
class SearchRangeTableModel;
class SearchRanges;

// "Set Search Ranges": the ranges grid and its three buttons. The behaviour is
// SearchRanges'; this window binds it to the controls.
class SearchRangesDialog : public QDialog
{
    Q_OBJECT
public:
    SearchRangesDialog(Program &program, SearchRanges &ranges, QWidget *parent = nullptr);

    // Limit Search > "Set Search Ranges": opens the table and the window modally.
    static void exec(Program &program, QWidget *parent);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void run(void (SearchRanges::*command)());
    void done();
    void showLock();
    void followCurrentRecord();

    Program &m_program;
    SearchRanges &m_ranges;
    SearchRangeTableModel *m_model;
    QTableView *m_grid;
    QPushButton *m_selection;
    QPushButton *m_all;
    QPushButton *m_done;
    bool m_closeAfterRun = false;
};
