/*
 * Shows the explanation of one error number in a modal, read-only text dialog. The explanation is
 * looked up on the first show, not in the constructor, and its title replaces the placeholder one.
 * explain is the one-call way to run it.
 */
#include "ui/ErrorExplanationDialog.h"

#include "help/ErrorExplanation.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ErrorExplanationDialog::ErrorExplanationDialog(const QString &installPath, int errorNumber, QWidget *parent)
    : QDialog(parent), m_installPath(installPath), m_errorNumber(errorNumber),
      m_text(new QPlainTextEdit(this)), m_done(new QPushButton(QStringLiteral("Done"), this))
{
    setWindowTitle(QStringLiteral("Additional Error Information"));
    setModal(true);
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QStringLiteral("Explanation"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_done, 0, Qt::AlignRight);
    resize(520, 360);
}

void ErrorExplanationDialog::showEvent(QShowEvent *event)
{
    // The explanation is looked up on opening, once.
    if (!m_loaded) {
        const ErrorExplanation explanation(m_installPath, m_errorNumber);
        setWindowTitle(explanation.title());
        m_text->setPlainText(explanation.text());
        m_loaded = true;
    }
    QDialog::showEvent(event);
}

void ErrorExplanationDialog::explain(const QString &installPath, int errorNumber, QWidget *parent)
{
    // A local dialog: exec blocks until it is closed, and it is destroyed on return.
    ErrorExplanationDialog dialog(installPath, errorNumber, parent);
    dialog.exec();
}
