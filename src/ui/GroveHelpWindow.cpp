/*
 * Shows the Grove import help as a dialog: a word-wrapped label holding the required field list
 * between two fixed paragraphs, and a default DONE button that accepts the dialog.
 */
#include "ui/GroveHelpWindow.h"

#include "import/FieldMapping.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GroveHelpWindow::GroveHelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GroveHelp"));
    setWindowTitle(QStringLiteral("Grove Import Help"));
    auto *text = new QLabel(helpText(), this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setWordWrap(true);
    auto *done = new QPushButton(QStringLiteral("DONE"), this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(done, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
}

QString GroveHelpWindow::helpText()
{
    // The names come from FieldMapping::groveFields, one per line, so the help always lists that
    // set in that order.
    return QStringLiteral(
               "Your Grove database (.dbf) must have these and only these fields assigned and in the same order shown.\n\n") +
           FieldMapping::groveFields().join(u'\n') +
           QStringLiteral("\n\nRecords will be appended at the end of the frequency database.");
}
