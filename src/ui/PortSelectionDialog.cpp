/*
 * Builds a modal dialog that edits a PortSelection in place: one radio button per entry of
 * PortSelection::options, and a delay factor box. Each change is written straight into the bound
 * selection as the user makes it, so nothing is copied back when the dialog closes. Every way of
 * closing ends in PortSelection::Done, and the dialog is accepted only when that returns true.
 */
#include "ui/PortSelectionDialog.h"

#include "profile/PortSelection.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PortSelectionDialog::PortSelectionDialog(PortSelection &selection, UserPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_selection(selection), m_prompts(prompts), m_delay(new QLineEdit)
{
    setObjectName(QStringLiteral("PortSelection"));
    setWindowTitle(QStringLiteral("Select Printer Port"));
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("PORT"));
    auto *ports = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < PortSelection::options.size(); ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(PortSelection::options[i].caption));
        option->setObjectName(QStringLiteral("Option%1").arg(i));
        // The button whose index equals selected starts checked; if selected matches no index,
        // none is.
        option->setChecked(m_selection.selected == int(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { m_selection.selected = int(i); });
        m_options[i] = option;
        ports->addWidget(option);
    }

    m_delay->setObjectName(QStringLiteral("DelayFactor"));
    // textEdited, unlike textChanged, does not fire for this setText, so filling the box does not
    // write the value back into the selection.
    m_delay->setText(m_selection.delayFactor);
    connect(m_delay, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_selection.delayFactor = text; });
    auto *delay = new QVBoxLayout;
    auto *delayLabel = new QLabel(QStringLiteral("Delay Factor"));
    delayLabel->setBuddy(m_delay);
    delay->addWidget(delayLabel);
    delay->addWidget(m_delay);
    delay->addWidget(new QLabel(QStringLiteral("Typically 50 - 250 mS")));
    delay->addWidget(new QLabel(QStringLiteral("10000 - 50000 for PRO64")));
    auto *explanation = new QLabel(QStringLiteral(
        "The Delay Factor determines how long a key is held down and the delay between keypresses"));
    explanation->setWordWrap(true);
    delay->addWidget(explanation);
    delay->addStretch();
    auto *done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("Done"));
    connect(done, &QPushButton::clicked, this, &PortSelectionDialog::Done);
    delay->addWidget(done);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(delay);
}

void PortSelectionDialog::Done()
{
    // The selection is handed the prompts; on false the dialog stays open with the values as
    // typed.
    if (m_selection.Done(m_prompts))
        accept();
}

// The close box and Esc are a "Done" too: the editor reads the delay factor
// afterwards, so a value it cannot use must not get through.
void PortSelectionDialog::reject()
{
    Done();
}
