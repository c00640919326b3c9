/*
 * Lays out the frequency search dialog over a FrequencySearch model. The dialog has a button group
 * of options numbered 0 to Between, and boxCount text boxes numbered from 1 whose typing goes
 * straight into the model. A click on an option first tells the model and then renders. The
 * checked button and which boxes are enabled are therefore set from the model's state, not left as
 * the widgets had them. The shared count label and buttons come from SearchDialog.
 */
#include "ui/SearchByFreq.h"

#include "app/Program.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

SearchByFreq::SearchByFreq(Program &program, std::function<void()> transferRecords, QWidget *mainWindow)
    : SearchDialog(program, mainWindow),
      m_search(program.stores(), program.window, program.preferences(), program.prompts()),
      m_options(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SearchByFreq"));
    setWindowTitle(QStringLiteral("Search By Frequency"));
    m_search.transferRecords = std::move(transferRecords);

    auto *frame = new QGroupBox(QStringLiteral(" Search By Frequency "), this);
    auto *grid = new QGridLayout(frame);
    for (int option = 0; option <= FrequencySearch::Between; ++option) {
        auto *button = new QRadioButton(FrequencySearch::optionCaption(option), frame);
        button->setObjectName(QStringLiteral("Option%1").arg(option));
        m_options->addButton(button, option);
        grid->addWidget(button, option, 0);
    }
    // The boxes sit beside the options; without names of their own they would
    // all be announced by the frame's title.
    const char *boxNames[] = {"Frequency", "Below", "Above", "Lower frequency", "Upper frequency"};
    // Box numbers start at 1, so box n is stored at m_boxes[n - 1] and named by boxNames[n - 1].
    for (int box = 1; box <= FrequencySearch::boxCount; ++box) {
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("InBox%1").arg(box));
        edit->setAccessibleName(QString::fromLatin1(boxNames[box - 1]));
        m_boxes[size_t(box - 1)] = edit;
        connect(edit, &QLineEdit::textChanged, this,
                [this, box](const QString &text) { m_search.setBoxText(box, text); });
    }
    for (int box = 1; box <= 4; ++box)
        grid->addWidget(m_boxes[size_t(box - 1)], box, 1);
    // The upper bound of "between" sits beside its lower bound.
    grid->addWidget(new QLabel(QStringLiteral("and"), frame), 4, 2);
    grid->addWidget(m_boxes[4], 4, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(countLabel());
    layout->addLayout(buttonRow());

    connect(m_options, &QButtonGroup::idClicked, this, [this](int option) {
        m_search.chooseOption(option);
        render();
    });
    m_search.chooseOption(FrequencySearch::AllFrequencies);
    render();
    centreOver(mainWindow);
}

void SearchByFreq::bringForward()
{
    // Recentred each time, as the main window may have moved since the dialog was built.
    centreOver(parentWidget());
    SearchDialog::bringForward();
}

void SearchByFreq::render()
{
    m_options->button(m_search.option())->setChecked(true);
    for (int box = 1; box <= FrequencySearch::boxCount; ++box)
        m_boxes[size_t(box - 1)]->setEnabled(m_search.boxEnabled(box));
    SearchDialog::render();
}
