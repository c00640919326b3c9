/*
 * A window of buttons drawn from ControlPanelModel. render() grows or shrinks the button list to
 * match the model's captions, places each button at its twip rectangle converted by px(), and
 * enables buttons by the model's busy state. fit() sizes the window from the model's twips and
 * centres it. The Define commands call the model, and render() reruns whenever the model or the
 * main window model changes.
 */
#include "ui/ControlPanelWindow.h"

#include "app/ControlPanelModel.h"
#include "app/Program.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

ControlPanelWindow::ControlPanelWindow(Program &program, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_program(program), m_grid(new QWidget(this))
{
    setObjectName(QStringLiteral("Scanner"));
    setCentralWidget(m_grid);
    m_grid->setAutoFillBackground(true);
    ControlPanelModel &model = m_program.controlPanel;

    m_define = menuBar()->addMenu(QStringLiteral("Define"));
    QMenu *define = m_define;
    define->setObjectName(QStringLiteral("mnu_define"));
    auto add = [this](QMenu *menu, const QString &caption, const QString &name,
                      std::function<void()> action) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(action));
    };
    add(define, QStringLiteral("New"), QStringLiteral("mnu_new"), [this, &model] {
        model.New(m_program);
        fit();
    });
    add(define, QStringLiteral("Edit"), QStringLiteral("mnu_edit"),
        [this, &model] { model.Edit(m_program); });
    add(define, QStringLiteral("Save"), QStringLiteral("mnu_save"), [this, &model] {
        model.Save(m_program);
        fit();
    });
    QAction *exit = menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    // Exit only hides the window.
    connect(exit, &QAction::triggered, this, &QWidget::hide);

    connect(&model, &ControlPanelModel::changed, this, &ControlPanelWindow::render);
    // A walk of the main window owns the port: the keys wait for it.
    connect(&m_program.window, &MainWindowModel::changed, this, &ControlPanelWindow::render);
    render();
}

int ControlPanelWindow::px(int twips) const
{
    // 1440 twips make an inch. At 96 dpi, 300 twips give 300*96/1440 = 20 px, with integer
    // division truncating.
    return twips * logicalDpiX() / 1440;
}

void ControlPanelWindow::showPanel()
{
    m_program.controlPanel.show(m_program);
    render();
    fit();
    show();
    raise();
    activateWindow();
}

void ControlPanelWindow::render()
{
    const ControlPanelModel &model = m_program.controlPanel;
    setWindowTitle(model.windowCaption());
    QPalette palette = m_grid->palette();
    // The background is red in layout mode and grey otherwise.
    palette.setColor(QPalette::Window, model.layoutMode ? QColor(255, 0, 0) : QColor(0x80, 0x80, 0x80));
    m_grid->setPalette(palette);

    // Surplus buttons are removed and deleted from the end, so the remaining indexes still match
    // the captions.
    while (m_buttons.size() > model.captions.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < model.captions.size()) {
        // New buttons take the next index, which the lambda captures by value, so each click
        // reports its own position.
        const int i = int(m_buttons.size());
        auto *b = new QPushButton(m_grid);
        b->setObjectName(QStringLiteral("Key%1").arg(i));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { m_program.controlPanel.click(m_program, i); });
        m_buttons.append(b);
    }
    const int columns = m_program.profile().PanelColumns;
    const bool locked = model.busy(m_program.window);
    m_define->setEnabled(!locked);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *b = m_buttons[i];
        const QRect r = ControlPanelModel::buttonRect(i, columns);
        b->setGeometry(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
        b->setText(model.captions[i]);
        // If the visible list is shorter than the captions, the buttons without an entry are
        // hidden.
        b->setVisible(i < model.visible.size() && model.visible[i]);
        // In layout mode the buttons stay enabled even while the model is busy.
        b->setEnabled(!locked || model.layoutMode);
    }
}

// The window's size from the model, centred on the screen.
void ControlPanelWindow::fit()
{
    const QSize size = m_program.controlPanel.windowTwips;
    resize(px(size.width()), px(size.height()));
    if (const QScreen *screen = this->screen()) {
        const QRect s = screen->availableGeometry();
        // The window is centred: on a 1920 px wide area, a 400 px window goes to x = 760.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

bool ControlPanelWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Each activation refits the model to the profile before the window is resized.
        m_program.controlPanel.fitWindow(m_program.profile());
        fit();
    }
    return QMainWindow::event(event);
}

void ControlPanelWindow::closeEvent(QCloseEvent *event)
{
    m_program.controlPanel.closeThroughFrame(m_program);
    // Closing brings the parent window back to the front.
    if (QWidget *main = parentWidget()) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    QMainWindow::closeEvent(event);
}
