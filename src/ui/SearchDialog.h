#pragma once

#include <QDialog>

class Program;
class QHBoxLayout;
class QLabel;
class QPushButton;
class StationSearch;

// What the three search dialogs share: the count label and the "Search",
// "Transfer", "Cancel" and "Done" buttons, bound to the dialog's search. The
// dialogs are modeless and float above the main window, their parent (a
// transient dialog window); a transfer hides the dialog while it runs.
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    SearchDialog(Program &program, QWidget *mainWindow);

    // A second menu choice while the dialog is open.
    virtual void bringForward();

protected:
    virtual StationSearch &model() = 0;
    // Takes the typed values into the model before a search.
    virtual void beforeSearch() {}
    virtual void afterSearch() {}
    // Enables and fills the controls from the model and the window's state.
    virtual void render();
    void renderButtons();

    // The count label and the button row, for the subclass's layout.
    QLabel *countLabel() const { return m_count; }
    QHBoxLayout *buttonRow() const { return m_buttons; }
    void centreOver(const QWidget *over);
    void keyPressEvent(QKeyEvent *event) override;

    Program &m_program;

private:
    void runSearch();
    void runTransfer();
    void runCancel();

    QLabel *m_count;
    QHBoxLayout *m_buttons;
    QPushButton *m_search;
    QPushButton *m_transfer;
    QPushButton *m_cancel;
    QPushButton *m_done;
};
