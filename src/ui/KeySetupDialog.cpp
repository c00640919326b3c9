/*
 * Lays out the key-matrix editor: 56 absolutely placed boxes, two of them covered by buttons;
 * three recordable sequence lists; four special-key captures; bank and channel counts; and the
 * command buttons. Edits in boxes and fields are written straight into the program's
 * KeySetupModel. Clicks go to the model's commands and are followed by render, which copies the
 * model's instruction, colours, selection, lists and labels back onto the widgets. renderControls
 * enables controls from the model's flags, and it also runs on every MainWindowModel change so
 * that everything greys out while a key is being pressed. Box texts are read from the model only
 * once, in the constructor, after model.open.
 */
#include "ui/KeySetupDialog.h"

#include "app/KeySetupModel.h"
#include "app/Program.h"
#include "ui/ModeDefaultsDialog.h"
#include "ui/PortSelectionDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Box size and the gaps between boxes, in twips.
constexpr int BoxWidth = 1000;
constexpr int BoxHeight = 285;
constexpr int RowGap = 120;
constexpr int ColumnGap = 170;
// Every value here goes through px, so the layout scales with the screen's horizontal DPI rather
// than using fixed pixels.
constexpr int Margin = 400;

} // namespace

// The sequence frame, instruction label and the two count fields are created without a parent; the
// layouts built below adopt them into the dialog.
KeySetupDialog::KeySetupDialog(Program &program, QWidget *parent)
    : QDialog(parent), m_program(program),
      m_sequences(new QGroupBox(QStringLiteral(" Programming Sequences "))), m_instruction(new QLabel),
      m_banks(new QLineEdit), m_channels(new QLineEdit)
{
    KeySetupModel &model = m_program.keySetup;
    setObjectName(QStringLiteral("Profile"));
    setModal(true);

    // autoDefault is off so that Enter in a box or count field does not press one of these
    // buttons.
    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    // Each forwarded action is followed by a render of the model. While
    // Try It! sends a key, clicks are ignored: a nested dialog would hold the
    // key down, and "Port" would close the port under it.
    auto bind = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
            if (m_program.keySetup.pressing)
                return;
            action();
            // render runs after every forwarded action, even one that changed nothing, so the
            // widgets always show the model's state after a click.
            render();
        });
    };

    // The key matrix: box i at row i / 8, column i % 8.
    auto *matrix = new QWidget(this);
    for (int i = 0; i < 56; ++i) {
        auto *box = new QLineEdit(matrix);
        box->setObjectName(QStringLiteral("KeyName%1").arg(i));
        box->setAccessibleName(QStringLiteral("Key row %1, column %2").arg(i / 8 + 1).arg(i % 8 + 1));
        // Example: box 10 is row 1, column 2, so its top-left corner is at x = 2*(1000+170)+400 =
        // 2740 twips and y = 1*(285+120)+400 = 805 twips; px then converts both to pixels.
        box->setGeometry(px((i % 8) * (BoxWidth + ColumnGap) + Margin),
                         px((i / 8) * (BoxHeight + RowGap) + Margin), px(BoxWidth), px(BoxHeight));
        // Mouse presses reach eventFilter, so the model hears a click on a box even when the box
        // is read-only.
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { m_program.keySetup.keyNames[std::size_t(i)] = text; });
        m_boxes[std::size_t(i)] = box;
    }
    // Boxes 54 and 55 still exist, so m_boxes indexes keep matching keyNames and render still
    // updates them. They are hidden so that the Enter Freq and Enter Ch buttons can take their
    // places.
    m_boxes[54]->hide();
    m_boxes[55]->hide();
    auto *enterFreq = button(QStringLiteral("Enter Freq"), QStringLiteral("EnterFreq"));
    auto *enterCh = button(QStringLiteral("Enter Ch"), QStringLiteral("Digits"));
    auto *pause = button(QStringLiteral("Pause"), QStringLiteral("AddDelay"));
    pause->setToolTip(QStringLiteral("Pause 100 Milliseconds"));
    // The matrix widget has no layout, so these buttons must be its children to be positioned by
    // setGeometry in matrix coordinates.
    enterFreq->setParent(matrix);
    enterCh->setParent(matrix);
    pause->setParent(matrix);
    enterFreq->setGeometry(m_boxes[54]->geometry());
    enterCh->setGeometry(m_boxes[55]->geometry());
    // Under box 53 rather than over it, so that every box stays usable.
    pause->setGeometry(m_boxes[53]->geometry().translated(0, px(BoxHeight + RowGap)));
    // Width is two margins, eight boxes and seven gaps: 9990 twips, which is 666 px at 96 dpi.
    // Height is the top margin, eight row pitches (seven rows of boxes plus the Pause row under
    // row 7) and one final gap: 3760 twips, which is 250 px.
    matrix->setFixedSize(px(2 * Margin + 8 * BoxWidth + 7 * ColumnGap),
                         px(Margin + 8 * (BoxHeight + RowGap) + RowGap));
    bind(pause, [&model] { model.AddDelay(); });
    bind(enterFreq, [&model] { model.EnterFreq(); });
    bind(enterCh, [&model] { model.Digits(); });

    // Programming sequences: the options choose the list shown and recorded.
    auto *sequenceLayout = new QGridLayout(m_sequences);
    const char *optionCaptions[] = {"Program Channel Sequence", "Program Search Range Sequence",
                                    "Program Priority Sequence"};
    for (int s = 0; s < 3; ++s) {
        auto *option = new QRadioButton(QString::fromLatin1(optionCaptions[s]));
        option->setObjectName(QStringLiteral("Option%1").arg(s + 1));
        // Option clicks skip bind's pressing check. They are kept out of reach only because they
        // sit in m_pressLocked and are disabled while a key goes out.
        connect(option, &QRadioButton::clicked, this, [this, s] {
            m_program.keySetup.selectSequence(KeySetupModel::Sequence(s));
            render();
        });
        m_pressLocked.append(option);
        m_options[std::size_t(s)] = option;
        sequenceLayout->addWidget(option, s, 0);
        auto *list = new QListWidget;
        list->setObjectName(QStringLiteral("List%1").arg(s + 1));
        m_lists[std::size_t(s)] = list;
        // All three lists share the cell at row 0, column 1, spanning four rows. render makes only
        // the selected one visible, so they overlay one another.
        sequenceLayout->addWidget(list, 0, 1, 4, 1);
    }
    auto *record = button(QStringLiteral("Record"), QStringLiteral("Record"));
    auto *stop = button(QStringLiteral("Stop"), QStringLiteral("Stop"));
    auto *recordRow = new QHBoxLayout;
    recordRow->addWidget(record);
    recordRow->addWidget(stop);
    sequenceLayout->addLayout(recordRow, 3, 0);
    bind(record, [this, &model] { model.Record(m_program); });
    bind(stop, [&model] { model.Stop(); });
    // m_pressLocked holds the controls that no model flag governs; they are disabled only while a
    // key is being pressed.
    m_pressLocked << stop << pause << enterFreq << enterCh;

    // Special keys.
    auto *special = new QGridLayout;
    const char *specialCaptions[] = {"AM/FM Key", "Priority Key", "Lockout Key", "Delay Key"};
    const char *specialNames[] = {"ModeKey", "PriorityKey", "LockOutKey", "DelayKey"};
    const char *labelNames[] = {"ModeLabel", "PriorityLabel", "LockLabel", "DelayLabel"};
    const KeySetupModel::SpecialKey keys[] = {KeySetupModel::Mode, KeySetupModel::PriorityKey,
                                              KeySetupModel::Lockout, KeySetupModel::Delay};
    for (int k = 0; k < 4; ++k) {
        auto *b = button(QString::fromLatin1(specialCaptions[k]), QString::fromLatin1(specialNames[k]));
        const KeySetupModel::SpecialKey key = keys[k];
        bind(b, [this, &model, key] { model.capture(m_program, key); });
        // This relies on the four special-key entries of KeySetupModel::Button following
        // ModeKeyButton in the order Mode, Priority, Lockout, Delay.
        m_buttons[std::size_t(KeySetupModel::ModeKeyButton + k)] = b;
        auto *label = new QLabel;
        label->setObjectName(QString::fromLatin1(labelNames[k]));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // 1100 twips is 73 px at 96 dpi, which leaves room for the captured key's name.
        label->setMinimumWidth(px(1100));
        m_specialLabels[std::size_t(k)] = label;
        special->addWidget(b, k, 0);
        special->addWidget(label, k, 1);
    }

    // Memories.
    auto *memories = new QGroupBox(QStringLiteral(" Memories "));
    auto *memoryLayout = new QGridLayout(memories);
    m_banks->setObjectName(QStringLiteral("NumBanks"));
    m_channels->setObjectName(QStringLiteral("NumChannels"));
    const QString banksCaption = QStringLiteral("Number of Banks");
    const QString channelsCaption = QStringLiteral("Number of Channels");
    m_banks->setAccessibleName(banksCaption);
    m_channels->setAccessibleName(channelsCaption);
    memoryLayout->addWidget(new QLabel(banksCaption), 0, 0);
    memoryLayout->addWidget(m_banks, 0, 1);
    memoryLayout->addWidget(new QLabel(channelsCaption), 1, 0);
    memoryLayout->addWidget(m_channels, 1, 1);
    // The counts are stored as raw text on every keystroke; this dialog does no validation.
    connect(m_banks, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_program.keySetup.numberOfBanks = text; });
    connect(m_channels, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_program.keySetup.numberOfChannels = text; });
    m_pressLocked << m_banks << m_channels;

    // The dialog's commands.
    auto *tryIt = button(QStringLiteral("Try It!"), QStringLiteral("TryIt"));
    auto *port = button(QStringLiteral("Port"), QStringLiteral("Port"));
    auto *modeDefaults = button(QStringLiteral("Set AM/FM Mode Defalts"), QStringLiteral("SetModeDefaults"));
    auto *save = button(QStringLiteral("Save"), QStringLiteral("Save"));
    auto *quit = button(QStringLiteral("Cancel"), QStringLiteral("Quit"));
    bind(tryIt, [&model] { model.TryIt(); });
    // The port selector runs modally on the model's port settings. applyPort runs after it closes,
    // whichever way it was closed.
    bind(port, [this, &model] {
        model.port.activate(m_program.profile());
        PortSelectionDialog dialog(model.port, m_program.prompts(), this);
        dialog.exec();
        model.applyPort(m_program);
    });
    bind(modeDefaults, [this] {
        ModeDefaultsDialog dialog(m_program, this);
        dialog.exec();
    });
    // Save is not routed through bind: on success the dialog is accepted without a render, and on
    // failure render shows the model's message and flags.
    connect(save, &QPushButton::clicked, this, [this, &model] {
        if (model.pressing)
            return;
        if (model.Save(m_program))
            accept();
        else
            render();
    });
    // Cancel goes through the overridden reject, so Esc, the close box and this button all share
    // the same enable and pressing checks.
    connect(quit, &QPushButton::clicked, this, &KeySetupDialog::reject);
    // These six entries, together with the four filled by the special-key loop, fill all ten slots
    // that renderControls dereferences.
    m_buttons[KeySetupModel::RecordButton] = record;
    m_buttons[KeySetupModel::TryItButton] = tryIt;
    m_buttons[KeySetupModel::PortButton] = port;
    m_buttons[KeySetupModel::SetModeDefaultsButton] = modeDefaults;
    m_buttons[KeySetupModel::SaveButton] = save;
    m_buttons[KeySetupModel::CancelButton] = quit;
    auto *commands = new QVBoxLayout;
    for (QPushButton *b : {tryIt, port, modeDefaults, save, quit})
        commands->addWidget(b);
    commands->addStretch();

    m_instruction->setObjectName(QStringLiteral("Label3"));
    m_instruction->setWordWrap(true);

    auto *lower = new QHBoxLayout;
    lower->addWidget(m_sequences, 1);
    auto *middle = new QVBoxLayout;
    middle->addLayout(special);
    middle->addWidget(memories);
    lower->addLayout(middle);
    lower->addLayout(commands);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addWidget(matrix, 0, Qt::AlignHCenter);
    layout->addLayout(lower);

    // Try It! takes the command lock: the controls follow it while the key goes out.
    connect(&m_program.window, &MainWindowModel::changed, this, &KeySetupDialog::renderControls);
    // The model must be opened before the boxes, counts and title read its state below.
    model.open(m_program);
    setWindowTitle(m_program.profile().ActiveScanner + QStringLiteral(" Key Matrix Assignments and Setup"));
    for (int i = 0; i < 56; ++i)
        m_boxes[std::size_t(i)]->setText(model.keyNames[std::size_t(i)]);
    m_banks->setText(model.numberOfBanks);
    m_channels->setText(model.numberOfChannels);
    render();

    // The dialog is at least 640 by 480 and is then centred on the available area of the screen it
    // is on.
    resize(std::max(640, sizeHint().width()), std::max(480, sizeHint().height()));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Converts twips to pixels at 1440 twips per inch using the horizontal DPI, truncating the result:
// 1000 twips at 96 dpi gives 96000/1440 = 66 px.
int KeySetupDialog::px(int twips) const
{
    return twips * logicalDpiX() / 1440;
}

void KeySetupDialog::render()
{
    const KeySetupModel &model = m_program.keySetup;
    m_instruction->setText(model.instruction);
    for (QLineEdit *box : m_boxes) {
        box->setReadOnly(model.boxesReadOnly);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, model.boxesRed ? Qt::red : Qt::black);
        box->setPalette(palette);
        box->setCursor(model.boxesReadOnly ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    for (int s = 0; s < 3; ++s) {
        m_options[std::size_t(s)]->setChecked(model.selected == s);
        QListWidget *list = m_lists[std::size_t(s)];
        list->setVisible(model.selected == s);
        // The cast is there because list is reached through a const reference here and is not a
        // const member.
        const QStringList &steps = const_cast<KeySetupModel &>(model).list(KeySetupModel::Sequence(s));
        // All three lists are refilled on every render, hidden ones included. Scrolling to the
        // bottom keeps the latest recorded step in view.
        list->clear();
        list->addItems(steps);
        list->scrollToBottom();
    }
    // An empty style sheet puts the group box title back to its normal colour.
    m_sequences->setStyleSheet(model.frameRed ? QStringLiteral("QGroupBox::title { color: red; }")
                                              : QString());
    const QString labels[] = {model.modeKey, model.priorityKey, model.lockoutKey, model.delayKey};
    for (int k = 0; k < 4; ++k)
        m_specialLabels[std::size_t(k)]->setText(labels[k]);
    renderControls();
}

void KeySetupDialog::renderControls()
{
    const KeySetupModel &model = m_program.keySetup;
    for (std::size_t b = 0; b < m_buttons.size(); ++b)
        m_buttons[b]->setEnabled(model.enabled[b] && !model.pressing);
    for (QWidget *control : std::as_const(m_pressLocked))
        control->setEnabled(!model.pressing);
}

bool KeySetupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is forwarded and then passed on to QDialog unhandled, so the box still
        // receives it and takes focus.
        for (int i = 0; i < 56; ++i) {
            if (watched == m_boxes[std::size_t(i)]) {
                m_program.keySetup.clickBox(m_program, i);
                render();
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc and the frame's close box act as "Cancel", and only when it is enabled.
void KeySetupDialog::reject()
{
    KeySetupModel &model = m_program.keySetup;
    // While Cancel is disabled or a key is being pressed, the dialog stays open and the model is
    // left untouched.
    if (!model.enabled[KeySetupModel::CancelButton] || model.pressing)
        return;
    model.Cancel();
    QDialog::reject();
}
