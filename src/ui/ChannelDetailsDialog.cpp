/*
 * Builds the "Additional Station Information" dialog around a ChannelDetails model and wires each
 * widget back into it. load() hands fill() to the model as a callback, so the widgets are set
 * while the model reports loading, and the lockout, delay and mode handlers skip those writes. The
 * buttons that write the channel call the model and then close an undo step through the program's
 * history. renderButtons() recomputes which controls are enabled after each write and whenever the
 * window model changes. Preview runs behind a reentry flag, so Esc and closing stop the preview
 * first.
 */
#include "ui/ChannelDetailsDialog.h"

#include "app/Program.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ChannelDetailsDialog::ChannelDetailsDialog(Program &program, ChannelDetails::View view, QWidget *parent)
    : QDialog(parent), m_program(program),
      m_details(program.profile(), program.devices(), program.run(), program.stores(), program.window,
                program.preferences(), view)
{
    setObjectName(QStringLiteral("Details"));
    setWindowTitle(QStringLiteral("Additional Station Information"));
    auto *layout = new QVBoxLayout(this);

    auto *rows = new QGridLayout;
    // Every one of the labelRows rows is created, so both arrays are always full, but only rows
    // below shownRows are visible and filled.
    for (int row = 0; row < ChannelDetails::labelRows; ++row) {
        auto *name = new QLabel(this);
        name->setObjectName(QStringLiteral("FieldName%1").arg(row));
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("FieldValue%1").arg(row));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setFrameShape(QFrame::StyledPanel);
        rows->addWidget(name, row, 0);
        rows->addWidget(value, row, 1);
        const bool shown = row < ChannelDetails::shownRows;
        name->setVisible(shown);
        value->setVisible(shown);
        m_names[size_t(row)] = name;
        m_values[size_t(row)] = value;
    }
    // Only the value column takes extra width; the names keep their natural width.
    rows->setColumnStretch(1, 1);
    layout->addLayout(rows);

    auto *settings = new QHBoxLayout;
    auto *boxes = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(boxes);
    // Each box's object name is its caption, e.g. "Priority".
    auto makeBox = [&](const QString &caption) {
        auto *box = new QCheckBox(caption, boxes);
        box->setObjectName(caption);
        boxLayout->addWidget(box);
        return box;
    };
    m_priority = makeBox(QStringLiteral("Priority"));
    m_lockout = makeBox(QStringLiteral("Lockout"));
    m_delay = makeBox(QStringLiteral("Delay"));
    settings->addWidget(boxes);

    auto *modes = new QGroupBox(this);
    auto *modeLayout = new QVBoxLayout(modes);
    m_modes = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("AM"), QStringLiteral("NFM"), QStringLiteral("WFM")};
    // The button ids 1 to 3 are the model's mode values (AM 1, NFM 2, WFM 3). idToggled reports
    // that id, and fill() checks mode == k against it.
    for (int k = 1; k <= 3; ++k) {
        auto *option = new QRadioButton(captions[k - 1], modes);
        option->setObjectName(captions[k - 1]);
        m_modes->addButton(option, k);
        modeLayout->addWidget(option);
        m_mode[size_t(k - 1)] = option;
    }
    settings->addWidget(modes);
    layout->addLayout(settings);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(caption);
        // Without this, a focused button would become the default and take Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_preview = makeButton(QStringLiteral("Preview"));
    m_clear = makeButton(QStringLiteral("Clear"));
    m_skip = makeButton(QStringLiteral("Skip"));
    m_done = makeButton(QStringLiteral("Done"));
    layout->addLayout(buttons);

    // Boxes report every change, also the ones filling makes: the model
    // ignores those while it is loading.
    connect(m_priority, &QCheckBox::toggled, this, [this](bool on) {
        m_details.PriorityClicked(on);
        m_program.history.finishChannelEdit();
        renderButtons();
    });
    connect(m_lockout, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_details.loading())
            m_details.lockout = on;
    });
    connect(m_delay, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_details.loading())
            m_details.delay = on;
    });
    // A switch fires twice, once for the button going off and once for the one going on. Only the
    // "on" signal writes, so going from AM to WFM stores 3 once.
    connect(m_modes, &QButtonGroup::idToggled, this, [this](int k, bool on) {
        if (!m_details.loading() && on)
            m_details.mode = k;
    });
    connect(m_preview, &QPushButton::clicked, this, &ChannelDetailsDialog::preview);
    // Each button that writes the channel is one step to undo.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_details.Clear();
        m_program.history.finishChannelEdit();
        renderButtons();
    });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        // The step is finished whether or not Skip succeeds, so whatever it wrote becomes one undo
        // step. Only a successful skip closes the dialog.
        const bool skipped = m_details.Skip();
        m_program.history.finishChannelEdit();
        if (skipped)
            accept();
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // If Done fails, the dialog stays open and its buttons are refreshed from the model.
        const bool done = m_details.Done();
        m_program.history.finishChannelEdit();
        if (done)
            accept();
        else
            renderButtons();
    });
    // Changes to the window model, such as commandsLocked, enable or disable the controls here.
    connect(&program.window, &MainWindowModel::changed, this, &ChannelDetailsDialog::renderButtons);
}

bool ChannelDetailsDialog::load()
{
    return m_details.load([this] { fill(); });
}

void ChannelDetailsDialog::fill()
{
    for (int row = 0; row < ChannelDetails::shownRows; ++row) {
        m_names[size_t(row)]->setText(m_details.name(row));
        m_values[size_t(row)]->setText(m_details.value(row));
    }
    // Only the Channel view sets the boxes and modes; in other views they keep what they held.
    if (m_details.view() == ChannelDetails::View::Channel) {
        m_priority->setChecked(m_details.priority);
        m_lockout->setChecked(m_details.lockout);
        m_delay->setChecked(m_details.delay);
        // A mode other than 1 to 3 leaves all three off.
        m_modes->setExclusive(false);
        for (int k = 1; k <= 3; ++k)
            m_mode[size_t(k - 1)]->setChecked(m_details.mode == k);
        m_modes->setExclusive(true);
    }
    renderButtons();
}

void ChannelDetailsDialog::renderButtons()
{
    const bool free = !m_program.window.commandsLocked;
    const bool editable = m_details.editable() && free;
    // Skip and the settings need both an editable record and a free lock. Preview needs only the
    // free lock, and Done and Clear also ask the model.
    for (QWidget *control : {static_cast<QWidget *>(m_skip), static_cast<QWidget *>(m_priority),
                             static_cast<QWidget *>(m_lockout), static_cast<QWidget *>(m_delay),
                             static_cast<QWidget *>(m_mode[0]), static_cast<QWidget *>(m_mode[1]),
                             static_cast<QWidget *>(m_mode[2])})
        control->setEnabled(editable);
    m_preview->setEnabled(free);
    m_done->setEnabled(m_details.doneEnabled() && free);
    m_clear->setEnabled(m_details.clearEnabled() && free);
}

void ChannelDetailsDialog::preview()
{
    // A second Preview click while one is running does nothing.
    if (m_previewing)
        return;
    m_previewing = true;
    m_details.Preview();
    m_previewing = false;
    renderButtons();
    // A close asked for during the preview happens here, once Preview has returned. It goes
    // straight to the base reject, because the override's work is already done.
    if (m_closeAfterPreview)
        QDialog::reject();
}

void ChannelDetailsDialog::reject()
{
    if (m_previewing) {
        // Sets the same run flag that Esc sets in keyPressEvent, then leaves the close to
        // preview().
        m_program.run().EscPressed = true;
        m_closeAfterPreview = true;
        return;
    }
    QDialog::reject();
}

void ChannelDetailsDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc during a preview stops the preview, not the dialog.
    if (event->key() == Qt::Key_Escape && m_previewing) {
        m_program.run().EscPressed = true;
        return;
    }
    // Other keys go to QDialog, including Esc when no preview runs, which closes through reject().
    QDialog::keyPressEvent(event);
}
