#include "ui/MainWindow.h"

#include "app/Program.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

MainWindow::MainWindow(Program &program, QWidget *parent)
    : QMainWindow(parent), m_program(program), m_databaseCaption(new QLabel(this)),
      m_channelCaption(new QLabel(this)), m_bankTabs(new QTabBar(this))
{
    setObjectName(QStringLiteral("Banks"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_databaseCaption->setObjectName(QStringLiteral("FrequencyDbaseCaption"));
    m_channelCaption->setObjectName(QStringLiteral("ChannelMapCaption"));
    m_bankTabs->setObjectName(QStringLiteral("BankTabs"));
    for (int i = 0; i < 10; ++i)
        m_bankTabs->addTab(QString());
    // All ten banks stay in view on the small window.
    m_bankTabs->setUsesScrollButtons(false);
    m_bankTabs->setExpanding(true);
    m_bankTabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
    layout->addWidget(m_databaseCaption);
    layout->addStretch(1);
    layout->addWidget(m_channelCaption);
    layout->addWidget(m_bankTabs);
    setCentralWidget(central);

    buildMenus();
    connect(m_bankTabs, &QTabBar::tabBarClicked, this, [this](int t) {
        if (t >= 0 && !m_rendering)
            m_program.window.selectBankTab(t);
    });
    connect(&m_program.window, &MainWindowModel::changed, this, &MainWindow::render);
    render();
}

void MainWindow::buildMenus()
{
    QMenu *settings = menuBar()->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("mnu_settings"));
    m_scannerMenu = settings->addMenu(QStringLiteral("Select Active Scanner"));
    m_scannerMenu->setObjectName(QStringLiteral("mnu_selectscanner"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnu_help"));
    QAction *exit = help->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::render()
{
    m_rendering = true;
    const MainWindowModel &w = m_program.window;
    setWindowTitle(w.caption.isEmpty() ? QStringLiteral("Dialoom") : w.caption);
    m_databaseCaption->setText(w.databaseGridCaption);
    m_channelCaption->setText(w.channelGridCaption);
    for (int i = 0; i < m_bankTabs->count() && i < w.bankTabCaptions.size(); ++i)
        m_bankTabs->setTabText(i, w.bankTabCaptions[i]);
    m_bankTabs->setCurrentIndex(w.selectedBankTab);

    // One entry per installed model; choosing one arrives with the configuration commands.
    if (m_scannerMenu->actions().size() != w.scannerModels.size()
        || (!w.scannerModels.isEmpty() && m_scannerMenu->actions().first()->text() != w.scannerModels.first())) {
        m_scannerMenu->clear();
        for (const QString &model : w.scannerModels) {
            QAction *entry = m_scannerMenu->addAction(model);
            entry->setEnabled(false);
        }
    }
    if (!w.minimized && m_layoutsDone != w.layoutRequests) {
        m_layoutsDone = w.layoutRequests;
        resize(w.windowWidth, w.windowHeight);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    m_rendering = false;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_program.window.InitTabControl();
    if (event->type() == QEvent::WindowStateChange)
        m_program.window.minimized = isMinimized();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        m_program.EscPressed = true;
    QMainWindow::keyPressEvent(event);
}
