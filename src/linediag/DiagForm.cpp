/*
 * Builds the diagnostics window: one radio button per LineDiagnostics option, eight bit boxes and
 * a version label. Clicks go straight to LineDiagnostics. After an option change, the box captions
 * are reread from it, since they differ between serial and parallel options. load must follow
 * construction to run start, check the start-up option and centre the window.
 */
#include "linediag/DiagForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

DiagForm::DiagForm(LineDiagnostics &diagnostics, QWidget *parent)
    : QMainWindow(parent), m_diagnostics(diagnostics)
{
    setObjectName(QStringLiteral("DiagForm"));
    setWindowTitle(QStringLiteral("Dialoom Parallel Interface Diagnostics"));
    QAction *exit = menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    connect(exit, &QAction::triggered, qApp, &QApplication::quit);

    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);

    auto *frame = new QGroupBox(QStringLiteral("LPT:"), central);
    frame->setObjectName(QStringLiteral("LPT"));
    auto *optionList = new QVBoxLayout(frame);
    // m_options is sized from LineDiagnostics::options, so i is both the button index and the
    // option index passed to chooseOption.
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(LineDiagnostics::options[i].caption), frame);
        option->setObjectName(QStringLiteral("Port%1").arg(i));
        optionList->addWidget(option);
        m_options[i] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] {
            m_diagnostics.chooseOption(int(i));
            showCaptions();
        });
    }
    columns->addWidget(frame);

    auto *right = new QVBoxLayout();
    auto *prompt = new QLabel(QStringLiteral("Select the bits that you want to turn on."), central);
    prompt->setObjectName(QStringLiteral("Label1"));
    right->addWidget(prompt);
    for (std::size_t i = 0; i < m_bits.size(); ++i) {
        auto *box = new QCheckBox(central);
        box->setObjectName(QStringLiteral("Bit%1").arg(i));
        right->addWidget(box);
        m_bits[i] = box;
        // clicked carries the new checked state and fires only on user activation, so only real
        // clicks reach setBit.
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { m_diagnostics.setBit(int(i), on); });
    }
    auto *versionLabel = new QLabel(central);
    versionLabel->setObjectName(QStringLiteral("Version"));
    versionLabel->setText(QStringLiteral("Version ") + QString::fromLatin1(LineDiagnostics::version));
    right->addWidget(versionLabel);
    right->addStretch();
    columns->addLayout(right);
    setCentralWidget(central);
    showCaptions();
}

void DiagForm::load()
{
    m_diagnostics.start();
    // setChecked does not emit clicked, so chooseOption is not run again here; start has already
    // chosen this option.
    m_options[LineDiagnostics::startOption]->setChecked(true);
    showCaptions();
    adjustSize();
    // Centres the frame, title bar included, in the available screen area. Without a primary
    // screen, the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
}

void DiagForm::showCaptions()
{
    for (std::size_t i = 0; i < m_bits.size(); ++i)
        m_bits[i]->setText(m_diagnostics.caption(int(i)));
}
