#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Additional Error Information": shows the explanation of one error number,
// read when the dialog opens, in a read-only text; "Done" closes it.
class ErrorExplanationDialog : public QDialog
{
    Q_OBJECT
public:
    ErrorExplanationDialog(const QString &installPath, int errorNumber, QWidget *parent = nullptr);

    // Shows the dialog modally and returns when it is closed.
    static void explain(const QString &installPath, int errorNumber, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_installPath;
    int m_errorNumber;
    bool m_loaded = false;
    QPlainTextEdit *m_text;
    QPushButton *m_done;
};
