/*
 * Builds the name search dialog over a NameSearch model: a titled frame holding the search text
 * box and optionCount radio buttons without text. The captions, the frame title and the box's
 * accessible name are not fixed here. render reads them from the model, and bringForward reloads
 * the model's field before rendering. Typing and option clicks go straight into the model.
 */
#include "ui/SearchByName.h"

#include "app/Program.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

SearchByName::SearchByName(Program &program, std::function<void()> transferRecords, QWidget *mainWindow)
    : SearchDialog(program, mainWindow),
      m_search(program.stores(), program.window, program.preferences(), program.prompts()),
      m_frame(new QGroupBox(this)), m_text(new QLineEdit(m_frame)), m_options(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SearchByName"));
    setWindowTitle(QStringLiteral("SEARCH"));
    m_search.transferRecords = std::move(transferRecords);

    m_frame->setObjectName(QStringLiteral("SearchFrame"));
    m_text->setObjectName(QStringLiteral("SearchString"));
    auto *frame = new QVBoxLayout(m_frame);
    frame->addWidget(m_text);
    for (int option = 0; option < NameSearch::optionCount; ++option) {
        auto *button = new QRadioButton(m_frame);
        button->setObjectName(QStringLiteral("Option%1").arg(option));
        m_options->addButton(button, option);
        frame->addWidget(button);
    }
    auto *note = new QLabel(
        QStringLiteral("Select the starting source and destination records before pressing transfer."), this);
    note->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addWidget(countLabel());
    layout->addWidget(note);
    layout->addLayout(buttonRow());

    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_search.setSearchString(text); });
    // An option click needs no render: the group is exclusive, so the clicked button already shows
    // the model's new choice.
    connect(m_options, &QButtonGroup::idClicked, this, [this](int option) { m_search.chooseOption(option); });
    m_search.chooseOption(NameSearch::Exactly);
    render();
    centreOver(mainWindow);
}

void SearchByName::bringForward()
{
    m_search.loadField();
    render();
    SearchDialog::bringForward();
}

void SearchByName::render()
{
    m_frame->setTitle(m_search.frameCaption());
    m_text->setAccessibleName(m_search.field());
    for (int option = 0; option < NameSearch::optionCount; ++option)
        m_options->button(option)->setText(m_search.optionCaption(option));
    m_options->button(m_search.option())->setChecked(true);
    SearchDialog::render();
}

void SearchByName::afterSearch()
{
    // After a search, focus returns to the text box so the next string can be typed at once.
    m_text->setFocus();
}
