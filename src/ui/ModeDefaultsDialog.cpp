/*
 * Builds a modal editor of 24 frequency-range rows, each a lower and upper box and a mode list,
 * laid out as two side-by-side blocks of 12. User edits write straight into the matching row of
 * the program's mode-defaults model. Showing the dialog reactivates that model and copies it back
 * into the widgets. Save closes the dialog only when the model's save succeeds.
 */
#include "ui/ModeDefaultsDialog.h"

#include "app/ModeDefaultsModel.h"
#include "app/Program.h"
#include "ui/ComboBoxName.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

ModeDefaultsDialog::ModeDefaultsDialog(Program &program, QWidget *parent)
    : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("ModeDefaults"));
    setModal(true);

    auto *grid = new QGridLayout;
    // Titles repeat over both blocks: columns 0 to 2 and 4 to 6, with column 3 left as a 20-pixel
    // gap.
    for (int column = 0; column < 2; ++column) {
        const int c = column * 4;
        grid->addWidget(new QLabel(QStringLiteral("Lower (Mhz)")), 0, c);
        grid->addWidget(new QLabel(QStringLiteral("Upper (Mhz)")), 0, c + 1);
        grid->addWidget(new QLabel(QStringLiteral("Mode (Mhz)")), 0, c + 2);
    }
    grid->setColumnMinimumWidth(3, 20);
    for (int row = 0; row < 24; ++row) {
        // Rows 0 to 11 fill the left block and 12 to 23 the right; row 13, for example, lands at
        // grid row 13 % 12 + 1 = 2, column 13 / 12 * 4 = 4.
        const int r = row % 12 + 1;
        const int c = row / 12 * 4;
        auto *lower = new QLineEdit;
        auto *upper = new QLineEdit;
        auto *mode = new QComboBox;
        lower->setObjectName(QStringLiteral("Lower%1").arg(row));
        upper->setObjectName(QStringLiteral("Upper%1").arg(row));
        mode->setObjectName(QStringLiteral("Mode%1").arg(row));
        // The column titles label 24 boxes each.
        lower->setAccessibleName(QStringLiteral("Lower (Mhz), row %1").arg(row + 1));
        upper->setAccessibleName(QStringLiteral("Upper (Mhz), row %1").arg(row + 1));
        mode->addItems(ModeDefaultsModel::modes());
        // The lambdas below keep a reference to this model row, so the rows must stay at the same
        // address while the dialog lives.
        ModeDefaultsModel::Row &model = m_program.modeDefaults.rows[std::size_t(row)];
        // textEdited and activated fire only on user action, so the setText and setCurrentIndex
        // calls in render do not write back into the model.
        connect(lower, &QLineEdit::textEdited, this, [&model](const QString &text) { model.lower = text; });
        connect(upper, &QLineEdit::textEdited, this, [&model](const QString &text) { model.upper = text; });
        connect(mode, &QComboBox::activated, this, [&model, mode](int) { model.mode = mode->currentText(); });
        grid->addWidget(lower, r, c);
        grid->addWidget(upper, r, c + 1);
        grid->addWidget(mode, r, c + 2);
        m_lower[std::size_t(row)] = lower;
        m_upper[std::size_t(row)] = upper;
        m_mode[std::size_t(row)] = mode;
    }

    auto *explanation = new QLabel(QStringLiteral(
        "If your radio has an AM/FM/WFM key, your manual will describe what mode is set by default for the various frequency ranges. Enter these here. Be sure to also define the AM/FM key on the HW Settings Screen. If your radio does not have an AM/FM/WFM button, make sure that you clear the AM/FM Key box on the Hw Settings screen."));
    explanation->setWordWrap(true);

    auto *save = new QPushButton(QStringLiteral("Save"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    save->setObjectName(QStringLiteral("Save"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    // With auto-default off, neither button becomes the default when focused, so Enter in a box
    // does not press Save or Cancel.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // A failed save leaves the dialog open with the entries as typed.
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_program.modeDefaults.Save(m_program))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addLayout(buttons);
    for (int row = 0; row < 24; ++row)
        nameComboBox(m_mode[std::size_t(row)], QStringLiteral("Mode, row %1").arg(row + 1));
}

void ModeDefaultsDialog::showEvent(QShowEvent *event)
{
    // Every activation drops what was not saved.
    m_program.modeDefaults.activate(m_program);
    render();
    // Resized and centred on its screen's available area each time it is shown.
    resize(640, 480);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void ModeDefaultsDialog::render()
{
    const ModeDefaultsModel &model = m_program.modeDefaults;
    setWindowTitle(model.caption);
    for (std::size_t row = 0; row < 24; ++row) {
        m_lower[row]->setText(model.rows[row].lower);
        m_upper[row]->setText(model.rows[row].upper);
        const int index = m_mode[row]->findText(model.rows[row].mode);
        if (index < 0) {
            // A mode the file should not hold is shown as it stands, so the user sees what to fix.
            m_mode[row]->addItem(model.rows[row].mode);
            m_mode[row]->setCurrentIndex(m_mode[row]->count() - 1);
        } else {
            m_mode[row]->setCurrentIndex(index);
        }
    }
}
