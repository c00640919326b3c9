/*
 * Shows the three transfer choices, the record count and the Transfer and Done buttons over a
 * TransferOptions object, which holds the chosen option and the count text. Each control writes
 * into that object, and render then copies the object's state back onto every control. Render also
 * runs whenever the main window model changes. While the window's commands are locked, every
 * control is disabled and the dialog refuses to close.
 */
#include "ui/TransferOptionsDialog.h"

#include "app/Program.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TransferOptionsDialog::TransferOptionsDialog(Program &program, QWidget *parent)
    : QDialog(parent), m_program(program), m_options(program.stores(), program.window, program.profile(),
                                                     program.preferences(), program.prompts(), program.run()),
      m_count(new QLineEdit(this)), m_transfer(new QPushButton(QStringLiteral("Transfer"), this)),
      m_done(new QPushButton(QStringLiteral("Done"), this))
{
    setObjectName(QStringLiteral("TransferOptions"));
    setWindowTitle(QStringLiteral("Transfer Options"));
    setModal(true);

    const char *captions[] = {"Fill the current bank beginning at the current location",
                              "Transfer this many records",
                              "Fill as many banks as needed beginning at current record"};
    auto *options = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_choices[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        m_choices[size_t(i)]->setObjectName(QStringLiteral("Option%1").arg(i));
        // After the model takes the choice, render sets all three checks from it, so the buttons
        // show what the model kept rather than what was clicked.
        connect(m_choices[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_options.chooseOption(i);
            render();
        });
    }
    m_count->setObjectName(QStringLiteral("Count"));
    m_count->setMaximumWidth(80);
    m_count->setAccessibleName(QStringLiteral("Number of records to transfer"));
    // textEdited fires only for typing, not for setText, so loading the saved count below does not
    // write it back into the model.
    connect(m_count, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_options.countText = text; });
    options->addWidget(m_choices[0]);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(m_choices[1]);
    countRow->addWidget(m_count);
    countRow->addStretch();
    options->addLayout(countRow);
    options->addWidget(m_choices[2]);

    m_transfer->setObjectName(QStringLiteral("Command1"));
    m_done->setObjectName(QStringLiteral("Done"));
    // Enter must not run a transfer the user did not click.
    m_transfer->setAutoDefault(false);
    m_done->setAutoDefault(false);
    // After the transfer the dialog re-reads the model and is raised and activated again, so it
    // stays in front of the main window.
    connect(m_transfer, &QPushButton::clicked, this, [this] {
        m_options.Transfer();
        m_program.history.finishStep(QStringLiteral("Transfer %1 Records"));
        render();
        raise();
        activateWindow();
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_transfer);
    buttons->addWidget(m_done);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // A walk locks the window; the dialog's own controls wait for it too.
    connect(&m_program.window, &MainWindowModel::changed, this, &TransferOptionsDialog::render);
    // open runs before the count box and the checks are filled, so both show the loaded options.
    m_options.open();
    m_count->setText(m_options.countText);
    render();
}

void TransferOptionsDialog::render()
{
    const bool locked = m_program.window.commandsLocked;
    for (int i = 0; i < 3; ++i) {
        m_choices[size_t(i)]->setChecked(m_options.option() == i);
        m_choices[size_t(i)]->setEnabled(!locked);
    }
    // The count box is editable only when the chosen option uses a count and no command is
    // running.
    m_count->setEnabled(m_options.countEnabled() && !locked);
    m_transfer->setEnabled(!locked);
    m_done->setEnabled(!locked);
}

// Esc stops a running transfer (the main window's filter sets the flag); it
// never closes the dialog under the walk.
void TransferOptionsDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own Esc handling would reject the dialog; accepting the event and returning first
    // skips that handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TransferOptionsDialog::closeEvent(QCloseEvent *event)
{
    // A close is refused while commands are locked, so the dialog cannot be removed during a
    // transfer.
    if (m_program.window.commandsLocked) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
