/*
 * Builds three group boxes of three radio buttons, one group per DragDropOptions frame, each
 * checked from the model. A click changes the model at once through the button group's id, so
 * "DONE" only closes the dialog. The buttons are kept in m_options for lookup by frame and index.
 */
#include "ui/DragDropOptionsDialog.h"

#include "app/Program.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DragDropOptionsDialog::DragDropOptionsDialog(Program &program, QWidget *parent)
    : QDialog(parent), m_model(program.preferences())
{
    setObjectName(QStringLiteral("DragDropOptions"));
    setWindowTitle(QStringLiteral("Drag-Drop Options"));
    auto *layout = new QVBoxLayout(this);
    auto *frames = new QHBoxLayout;
    layout->addLayout(frames);
    // Object-name prefixes by frame index 0 to 2, giving names such as "Delay0" and "ModeFrame".
    const char *const names[] = {"Delay", "Lockout", "Mode"};
    for (int f = 0; f < 3; ++f) {
        const auto frame = DragDropOptions::Frame(f);
        auto *box = new QGroupBox(DragDropOptions::frameCaption(frame), this);
        box->setObjectName(QLatin1String(names[f]) + QStringLiteral("Frame"));
        auto *column = new QVBoxLayout(box);
        auto *group = new QButtonGroup(box);
        const QStringList captions = DragDropOptions::optionCaptions(frame);
        for (int o = 0; o < 3; ++o) {
            auto *option = new QRadioButton(captions[o], box);
            option->setObjectName(QLatin1String(names[f]) + QString::number(o));
            // The option equal to the model's current selection for this frame starts checked.
            option->setChecked(m_model.selected(frame) == o);
            group->addButton(option, o);
            column->addWidget(option);
            m_options[std::size_t(f)][std::size_t(o)] = option;
        }
        // The group id is the option index, so a click on "Lockout2" passes 2 to select for that
        // frame.
        connect(group, &QButtonGroup::idClicked, this, [this, frame](int o) { m_model.select(frame, o); });
        frames->addWidget(box);
    }
    auto *explanation = new QLabel(DragDropOptions::explanation(), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *done = new QPushButton(QStringLiteral("DONE"), this);
    done->setObjectName(QStringLiteral("Done"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(done);
    row->addStretch(1);
    layout->addLayout(row);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}
