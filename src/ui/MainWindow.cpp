/*
 * Runs the main window: the frequency database grid sits on top, and below it the channel-map grid
 * with paging buttons and ten bank tabs, or in edit mode a record editing panel. Changes to
 * MainWindowModel and to the Stores signals all trigger render. render copies captions and font,
 * syncs both table models, switches edit mode, moves each grid's current row to its data source's
 * record, applies pending size requests, places every control by hand and applies the command
 * lock. User actions are forwarded to DatabaseEditor, ChannelPage, MainWindowModel and
 * UndoHistory. The m_rendering flag keeps the selection and tab signals that render itself raises
 * from being sent back as user choices.
 */
#include "ui/MainWindow.h"

#include "app/Program.h"
#include "base/RunError.h"
#include "db/RecordSet.h"
#include "store/ChannelPage.h"
#include "store/ChannelTableModel.h"
#include "store/DatabaseEditor.h"
#include "store/GridKeys.h"
#include "store/StationTableModel.h"
#include "store/Transfer.h"
#include "ui/ChannelDetailsDialog.h"
#include "ui/ChannelGridView.h"
#include "ui/ChannelMapMenu.h"
#include "ui/DatabaseMenu.h"
#include "ui/DownloadProgressWindow.h"
#include "ui/EditMenu.h"
#include "ui/HelpMenu.h"
#include "ui/LimitSearchMenu.h"
#include "ui/ManualMenu.h"
#include "ui/RecordNavigator.h"
#include "ui/SettingsMenu.h"
#include "ui/StationGridView.h"
#include "ui/TransferMenu.h"
#include "ui/TransferOptionsDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Rows of the database grid the window keeps in view below the fixed channel grid.
constexpr int minimumStationRows = 8;

// Builds the band above a grid: a centred, raised panel with the palette's mid background and
// bright text.
QLabel *captionBar(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setBackgroundRole(QPalette::Mid);
    label->setForegroundRole(QPalette::BrightText);
    return label;
}

// How a cell editor opens in a grid that takes edits.
constexpr QAbstractItemView::EditTriggers editTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
    QAbstractItemView::SelectedClicked;

// Both grids start with whole-row, single selection and no editing; renderCommandLock and
// showEditMode turn editing on later.
void setUpGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row selector column carries no numbers.
    grid->verticalHeader()->setFixedWidth(14);
    grid->horizontalHeader()->setHighlightSections(false);
}

} // namespace

MainWindow::MainWindow(Program &program, QWidget *parent)
    : QMainWindow(parent), m_program(program),
      m_editor(std::make_unique<DatabaseEditor>(program.stores(), program.window, program.preferences(),
                                                program.prompts())),
      m_stationModel(new StationTableModel(program.stores(), program.prompts(), this)),
      m_channelModel(
          new ChannelTableModel(program.stores(), program.window, program.profile(), program.prompts(), this))
{
    setObjectName(QStringLiteral("Banks"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("BanksArea"));
    setCentralWidget(central);
    // Menus are built before the first render because render uses m_settingsMenu and showEditMode
    // walks m_hiddenInEditMode.
    buildGrids(central);
    buildEditControls(central);
    buildMenus();

    connect(&m_program.window, &MainWindowModel::changed, this, &MainWindow::render);
    // The grids and the edit controls follow what the commands do to the stores.
    const Stores &stores = m_program.stores();
    connect(&stores, &Stores::frequencyDatabaseChanged, this, &MainWindow::render);
    connect(&stores, &Stores::channelMapChanged, this, &MainWindow::render);
    connect(&stores, &Stores::editingDatabaseChanged, this, &MainWindow::render);
    // Esc reaches the flag from every widget of this window and of its dialogs.
    qApp->installEventFilter(this);
    render();
}

// Defined here, where DatabaseEditor's definition is included, so that the unique_ptr can destroy
// the editor.
MainWindow::~MainWindow() = default;

void MainWindow::buildGrids(QWidget *central)
{
    m_databaseCaption = captionBar(central, QStringLiteral("FrequencyDbaseCaption"));
    m_stationGrid = new StationGridView(central);
    setUpGrid(m_stationGrid);
    m_stationGrid->setModel(m_stationModel);
    // Rows dragged from here are dropped on the channel grid, which reports them through
    // stationDropped.
    m_stationGrid->setDragEnabled(true);
    m_stationGrid->horizontalHeader()->setStretchLastSection(true);
    m_stationGrid->setColumnWidth(StationTableModel::Frequency, 80);
    m_stationGrid->setColumnWidth(StationTableModel::DBA_Name, 300);
    m_stationGrid->setColumnWidth(StationTableModel::City, 120);

    m_channelCaption = captionBar(central, QStringLiteral("ChannelMapCaption"));
    m_channelGrid = new ChannelGridView(central);
    setUpGrid(m_channelGrid);
    m_channelGrid->setModel(m_channelModel);
    // The grid is as high as its page: it scrolls sideways only.
    m_channelGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_channelGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_channelGrid->setColumnWidth(ChannelTableModel::ChannelNumber, 55);
    m_channelGrid->setColumnWidth(ChannelTableModel::Frequency, 80);
    m_channelGrid->setColumnWidth(ChannelTableModel::DBA_Name, 250);
    m_channelGrid->setColumnWidth(ChannelTableModel::City, 120);

    m_prevRows = new QPushButton(QStringLiteral("Previous 20 Rows"), central);
    m_prevRows->setObjectName(QStringLiteral("PrevRows"));
    m_nextRows = new QPushButton(QStringLiteral("Next 20 Rows"), central);
    m_nextRows->setObjectName(QStringLiteral("NextRows"));

    m_bankTabs = new QTabBar(central);
    m_bankTabs->setObjectName(QStringLiteral("BankTabs"));
    // The tabs start empty; render fills their text from bankTabCaptions.
    for (int i = 0; i < 10; ++i)
        m_bankTabs->addTab(QString());
    // All ten banks stay in view on the small window.
    m_bankTabs->setUsesScrollButtons(false);
    m_bankTabs->setExpanding(true);
    m_bankTabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 2px; }"));

    m_noBanks = new QLabel(MainWindowModel::noBanksText(), central);
    m_noBanks->setObjectName(QStringLiteral("NoBanks"));
    m_noBanks->setAlignment(Qt::AlignCenter);
    m_noBanks->setWordWrap(true);
    // showBankArea shows this label instead of the channel area when the model reports no banks.
    m_noBanks->hide();

    connect(m_stationGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Without this guard, followCurrentRecords moving the current row during render
                // would be sent back to the editor as a user's row change.
                if (!m_rendering && current.isValid())
                    m_editor->rowChanged(current.row());
            });
    connect(m_channelGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_rendering && current.isValid())
                    ChannelPage::selectPosition(m_program.stores(), m_program.window,
                                                m_channelModel->positionOf(current.row()));
            });
    // A press on the row already current selects it again after a tab selection cleared it.
    connect(m_channelGrid, &QTableView::pressed, this, [this](const QModelIndex &index) {
        if (!m_rendering && index.isValid())
            ChannelPage::selectPosition(m_program.stores(), m_program.window,
                                        m_channelModel->positionOf(index.row()));
    });
    connect(m_stationGrid, &StationGridView::arrowKeyPressed, this,
            [this] { GridKeys::arrow(m_program.prompts()); });
    connect(m_channelGrid, &ChannelGridView::arrowKeyPressed, this,
            [this] { GridKeys::arrow(m_program.prompts()); });
    // Enter in the database grid appends a record, and the append is recorded as one undo step.
    connect(m_stationGrid, &StationGridView::enterPressed, this, [this] {
        m_editor->appendRecord();
        m_program.history.finishStep(QStringLiteral("New Record"));
    });
    connect(m_channelGrid, &ChannelGridView::stationDropped, this, &MainWindow::dropStationOnChannelRow);
    // A cell edit is one step to undo.
    connect(m_channelModel, &RecordSetTableModel::recordEdited, &m_program.history,
            &UndoHistory::finishChannelEdit);
    connect(m_stationModel, &RecordSetTableModel::recordEdited, &m_program.history,
            &UndoHistory::finishRecordEdit);
    connect(m_channelGrid, &ChannelGridView::rightClicked, this, [this](int row) { showDetails(true, row); });
    connect(m_stationGrid, &StationGridView::rightClicked, this,
            [this](int row) { showDetails(false, row); });
    connect(m_prevRows, &QPushButton::clicked, this, [this] { m_program.window.PrevRows(); });
    connect(m_nextRows, &QPushButton::clicked, this, [this] { m_program.window.NextRows(); });
    // A tab chosen by click, arrow key or wheel selects its bank; a click on
    // the tab already selected shows that bank's first page again.
    connect(m_bankTabs, &QTabBar::currentChanged, this, &MainWindow::chooseBankTab);
    // currentChanged does not fire when the current tab is clicked again, so that case is handled
    // here directly.
    connect(m_bankTabs, &QTabBar::tabBarClicked, this, [this](int t) {
        if (t == m_bankTabs->currentIndex())
            chooseBankTab(t);
    });
}

void MainWindow::buildEditControls(QWidget *central)
{
    m_editPanel = new QWidget(central);
    m_editPanel->setObjectName(QStringLiteral("EditControls"));
    auto *rows = new QVBoxLayout(m_editPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *records = new QHBoxLayout;
    auto *settings = new QHBoxLayout;
    rows->addLayout(records);
    rows->addLayout(settings);

    m_navigator = new RecordNavigator(m_editPanel);
    m_navigator->setMinimumWidth(260);
    records->addWidget(m_navigator);
    records->addStretch(1);
    m_delete = new QPushButton(QStringLiteral("Delete"), m_editPanel);
    m_delete->setObjectName(QStringLiteral("Delete"));
    m_done = new QPushButton(QStringLiteral("Done"), m_editPanel);
    m_done->setObjectName(QStringLiteral("DoneEditing"));
    records->addWidget(m_delete);
    records->addWidget(m_done);

    m_scanSettings = new QGroupBox(QStringLiteral(" Scan Settings "), m_editPanel);
    m_scanSettings->setObjectName(QStringLiteral("ScanSettings"));
    auto *scan = new QHBoxLayout(m_scanSettings);
    m_delay = new QCheckBox(QStringLiteral("Delay"), m_scanSettings);
    m_delay->setObjectName(QStringLiteral("Delay"));
    m_lockout = new QCheckBox(QStringLiteral("Lockout"), m_scanSettings);
    m_lockout->setObjectName(QStringLiteral("LockOut"));
    scan->addWidget(m_delay);
    scan->addWidget(m_lockout);
    settings->addWidget(m_scanSettings);

    m_modeSetting = new QGroupBox(QStringLiteral(" Mode Setting "), m_editPanel);
    m_modeSetting->setObjectName(QStringLiteral("ModeSetting"));
    auto *modes = new QHBoxLayout(m_modeSetting);
    m_modes = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("WFM")};
    // Button ids 1 to 3 are the mode numbers handed to SetMode; 0 means no choice and has no
    // button.
    for (int k = 1; k <= 3; ++k) {
        auto *option = new QRadioButton(captions[k - 1], m_modeSetting);
        option->setObjectName(QStringLiteral("Mode%1").arg(k));
        m_modes->addButton(option, k);
        modes->addWidget(option);
        m_mode[size_t(k - 1)] = option;
    }
    settings->addWidget(m_modeSetting);
    settings->addStretch(1);

    // Each write of edit mode is one step to undo.
    UndoHistory &history = m_program.history;
    connect(m_done, &QPushButton::clicked, this, [this, &history] {
        m_editor->Done();
        history.finishRecordEdit();
    });
    connect(m_delete, &QPushButton::clicked, this, [this, &history] {
        m_editor->Delete();
        history.finishStep(QStringLiteral("Delete of %1 Records"));
    });
    connect(m_delay, &QCheckBox::clicked, this, [this, &history](bool on) {
        m_editor->setDelay(on);
        history.finishRecordEdit();
    });
    connect(m_lockout, &QCheckBox::clicked, this, [this, &history](bool on) {
        m_editor->setLockout(on);
        history.finishRecordEdit();
    });
    connect(m_modes, &QButtonGroup::idClicked, this, [this, &history](int k) {
        m_editor->SetMode(k);
        history.finishRecordEdit();
    });
    using Move = DatabaseEditor::Move;
    // Moving between records is not recorded as an undo step.
    connect(m_navigator, &RecordNavigator::firstClicked, this, [this] { m_editor->navigate(Move::First); });
    connect(m_navigator, &RecordNavigator::previousClicked, this,
            [this] { m_editor->navigate(Move::Previous); });
    connect(m_navigator, &RecordNavigator::nextClicked, this, [this] { m_editor->navigate(Move::Next); });
    connect(m_navigator, &RecordNavigator::lastClicked, this, [this] { m_editor->navigate(Move::Last); });
    // The panel is hidden until showEditMode shows it.
    m_editPanel->hide();
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Only the menus kept in m_hiddenInEditMode are hidden in edit mode; Database, Edit and Help
    // stay visible.
    new DatabaseMenu(m_program, bar, [this] { openTransferOptions(); });
    auto *map = new ChannelMapMenu(m_program, bar, [this] { openTransferOptions(); });
    new EditMenu(m_program, bar);
    auto *transfer = new TransferMenu(m_program, bar, [this] { m_channelGrid->setFocus(); });
    auto *manual = new ManualMenu(m_program, bar);
    auto *limit = new LimitSearchMenu(m_program, bar);
    m_settingsMenu = new SettingsMenu(m_program, bar);
    new HelpMenu(m_program, bar, this);
    new DownloadProgressWindow(m_program.downloadProgress, this);
    m_hiddenInEditMode = {map->menu(), transfer->menu(), manual->menu(), limit->menu(),
                          m_settingsMenu->menu()};
}

void MainWindow::openTransferOptions()
{
    // Without banks, the dialog is not opened.
    if (!m_program.window.requireBanks())
        return;
    TransferOptionsDialog dialog(m_program, this);
    dialog.exec();
}

void MainWindow::render()
{
    // render itself raises widget signals, such as the tab bar's currentChanged from
    // setCurrentIndex, which lead back here; those nested calls return at once.
    if (m_rendering)
        return;
    m_rendering = true;
    const MainWindowModel &w = m_program.window;
    // When the model's caption is empty, the program name is used as the title.
    setWindowTitle(w.caption.isEmpty() ? QStringLiteral("Dialoom") : w.caption);
    m_databaseCaption->setText(w.databaseGridCaption);
    m_channelCaption->setText(w.channelGridCaption);
    // Only tabs that have both a widget and a caption are updated, so a short caption list leaves
    // the remaining tabs as they were.
    for (int i = 0; i < m_bankTabs->count() && i < w.bankTabCaptions.size(); ++i)
        m_bankTabs->setTabText(i, w.bankTabCaptions[i]);
    m_bankTabs->setCurrentIndex(w.selectedBankTab);
    m_settingsMenu->showModels(w.scannerModels);

    // Grid fonts and row heights are redone only when the font size changes. The station grid
    // comes first in the list, so rowHeight, which measures that grid's font, already sees the new
    // size for both grids.
    if (m_fontSize != w.gridFontSize) {
        m_fontSize = w.gridFontSize;
        const QFont font(QStringLiteral("Arial"), m_fontSize);
        for (QTableView *grid :
             {static_cast<QTableView *>(m_stationGrid), static_cast<QTableView *>(m_channelGrid)}) {
            grid->setFont(font);
            grid->horizontalHeader()->setFont(font);
            // A minimum section size of 1 lets small fonts give rows shorter than the header's
            // default minimum.
            grid->verticalHeader()->setMinimumSectionSize(1);
            grid->verticalHeader()->setDefaultSectionSize(rowHeight());
        }
        // The caption bands use the grid's font, as a grid's own caption does.
        m_databaseCaption->setFont(font);
        m_channelCaption->setFont(font);
    }

    // Models sync before the selection is moved, so row counts and positions match the stores.
    m_stationModel->sync();
    m_channelModel->sync();
    if (m_shownEditing != m_program.stores().editingDatabase())
        showEditMode(m_program.stores().editingDatabase());
    showBankArea();
    followCurrentRecords();
    if (m_program.stores().editingDatabase())
        renderEditControls();
    // Each size request in the model is applied once. Requests made while the window is minimized
    // wait until it is restored.
    if (!w.minimized && m_sizesDone != w.sizeRequests) {
        m_sizesDone = w.sizeRequests;
        applyWindowSize();
    }
    // Placing uses the edit mode and row counts set above, so it must come after them.
    placeControls();
    renderCommandLock(w.commandsLocked);
    m_rendering = false;
}

// While a long command runs nothing may start another one, move a grid's
// current record or edit a cell from the events it lets run. Esc still
// reaches the window's key filter: with every control disabled the window
// itself takes the keys.
void MainWindow::renderCommandLock(bool locked)
{
    menuBar()->setEnabled(!locked);
    for (QWidget *control : {static_cast<QWidget *>(m_bankTabs), static_cast<QWidget *>(m_prevRows),
                             static_cast<QWidget *>(m_nextRows), static_cast<QWidget *>(m_stationGrid),
                             static_cast<QWidget *>(m_channelGrid), m_editPanel})
        control->setEnabled(!locked);
    // Drops land on the view's viewport, so both the grid and the viewport must refuse them while
    // commands are locked.
    m_channelGrid->setAcceptDrops(!locked);
    m_channelGrid->viewport()->setAcceptDrops(!locked);
    // The channel grid takes edits only when the model allows it and no command is running.
    const bool editable = m_program.window.channelGridEditable && !locked;
    m_channelGrid->setEditTriggers(editable ? editTriggers : QAbstractItemView::NoEditTriggers);
}

void MainWindow::chooseBankTab(int t)
{
    // t is -1 when the tab bar has no current tab; there is nothing to select then.
    if (m_rendering || t < 0)
        return;
    if (m_program.window.commandsLocked) {
        // The bank a walk works on is not the user's to change.
        render();
        return;
    }
    m_program.window.selectBankTab(t);
}

void MainWindow::showEditMode(bool editing)
{
    m_shownEditing = editing;
    for (QWidget *normal : {static_cast<QWidget *>(m_channelCaption), static_cast<QWidget *>(m_channelGrid),
                            static_cast<QWidget *>(m_bankTabs), static_cast<QWidget *>(m_prevRows),
                            static_cast<QWidget *>(m_nextRows)})
        normal->setVisible(!editing);
    // Hiding a menu's action removes its title from the menu bar.
    for (QMenu *menu : m_hiddenInEditMode)
        menu->menuAction()->setVisible(!editing);
    m_editPanel->setVisible(editing);

    // Outside edit mode only Frequency, DBA_Name and City are shown; in edit mode every column is.
    for (int c = 0; c < StationTableModel::ColumnCount; ++c) {
        const bool shown = editing || c == StationTableModel::Frequency || c == StationTableModel::DBA_Name ||
                           c == StationTableModel::City;
        m_stationGrid->setColumnHidden(c, !shown);
    }
    m_stationGrid->setEditTriggers(editing ? editTriggers : QAbstractItemView::NoEditTriggers);
    // Edit mode selects single cells for editing; normal mode selects whole rows for dragging.
    m_stationGrid->setSelectionBehavior(editing ? QAbstractItemView::SelectItems
                                                : QAbstractItemView::SelectRows);
    m_stationGrid->setDragEnabled(!editing);
    // Starting from the application palette means leaving edit mode drops the red text.
    QPalette palette = QApplication::palette(m_stationGrid);
    if (editing)
        palette.setColor(QPalette::Text, Qt::red);
    m_stationGrid->setPalette(palette);
    if (!editing)
        m_stationGrid->clearSelection();
}

void MainWindow::showBankArea()
{
    // This runs after showEditMode and decides the final visibility of the map controls, since it
    // also considers whether banks exist.
    const bool editing = m_program.stores().editingDatabase();
    const bool banks = m_program.window.hasBanks();
    for (QWidget *map : {static_cast<QWidget *>(m_channelCaption), static_cast<QWidget *>(m_channelGrid),
                         static_cast<QWidget *>(m_bankTabs), static_cast<QWidget *>(m_prevRows),
                         static_cast<QWidget *>(m_nextRows)})
        map->setVisible(!editing && banks);
    m_noBanks->setVisible(!editing && !banks);
}

void MainWindow::renderEditControls()
{
    m_navigator->setCaption(m_editor->navigatorCaption());
    m_delay->setChecked(m_editor->currentDelay());
    m_lockout->setChecked(m_editor->currentLockout());
    const int mode = m_editor->currentMode();
    // Mode 0 (the scanner's choice) leaves every option clear.
    m_modes->setExclusive(false);
    for (int k = 1; k <= 3; ++k)
        m_mode[size_t(k - 1)]->setChecked(mode == k);
    m_modes->setExclusive(true);
}

// Both grids are bound: their current row is the data source's current record.
void MainWindow::followCurrentRecords()
{
    // Returns -1 when the source has no recordset or reading the position fails, and that clears
    // the grid's selection.
    auto position = [](DataSource &source) {
        try {
            return source.hasRecordset() ? source.Recordset().AbsolutePosition() : -1;
        } catch (const RunError &) {
            return -1;
        }
    };
    // Keeps the current column while moving rows: a cursor at row 3, column 2 moves to row 7,
    // column 2 when the record moves to 7. A row of -1 clears the selection, and the same row does
    // nothing.
    auto follow = [](QTableView *grid, int row) {
        if (row < 0) {
            if (grid->currentIndex().isValid())
                grid->selectionModel()->clear();
            return;
        }
        if (grid->currentIndex().row() == row)
            return;
        const int column = std::max(0, grid->currentIndex().column());
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, column),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    };
    const int station = position(m_program.stores().frequencySource);
    // A position past the model's rows counts as no record.
    follow(m_stationGrid, station < m_stationModel->rowCount() ? station : -1);
    const int channel = position(m_program.stores().channelMapSource);
    follow(m_channelGrid, m_channelModel->rowOf(channel));
    // A newly selected bank shows no selected row until a channel is chosen.
    const int cleared = m_program.window.channelSelectionClearedAt;
    if (cleared >= 0 && channel == cleared)
        m_channelGrid->selectionModel()->clearSelection();
}

void MainWindow::dropStationOnChannelRow(int row)
{
    // A drop outside the shown rows passes -1 as the position.
    const bool shown = row >= 0 && row < m_channelModel->rowCount();
    DropStation(m_program.stores(), m_program.window, m_program.profile(), m_program.preferences(),
                m_program.prompts(), shown ? m_channelModel->positionOf(row) : -1);
    m_program.history.finishChannelEdit();
}

void MainWindow::showDetails(bool channelView, int row)
{
    // Nothing opens while a command runs, and the database grid's details are blocked in edit
    // mode.
    if (m_program.window.commandsLocked || (!channelView && m_program.stores().editingDatabase()))
        return;
    if (channelView && !m_program.window.requireBanks())
        return;
    // The clicked row becomes the current record the dialog shows.
    if (channelView) {
        // Rows past the model's count are ignored.
        if (row >= m_channelModel->rowCount())
            return;
        ChannelPage::selectPosition(m_program.stores(), m_program.window, m_channelModel->positionOf(row));
    } else {
        if (row >= m_stationModel->rowCount())
            return;
        try {
            // A position the recordset rejects ends the request without a dialog.
            m_program.stores().frequencySource.Recordset().setAbsolutePosition(
                m_stationModel->positionOf(row));
        } catch (const RunError &) {
            return;
        }
    }
    // Rendering first makes the grid show the record the dialog is about to load.
    render();
    auto *dialog = new ChannelDetailsDialog(
        m_program, channelView ? ChannelDetails::View::Channel : ChannelDetails::View::Station, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog that fails to load is deleted and never shown. Otherwise open shows it window-modal
    // and returns at once, and WA_DeleteOnClose frees it when it closes.
    if (!dialog->load()) {
        delete dialog;
        return;
    }
    dialog->open();
}

int MainWindow::px(int twips) const
{
    // Converts twips to pixels using the vertical DPI, rounding: at 96 dpi 50 twips gives 3 px,
    // 400 gives 27 and 720 gives 48.
    return int(std::lround(twips * logicalDpiY() / 1440.0));
}

int MainWindow::rowHeight() const
{
    // Three pixels above the font height leave room between the text and the grid lines.
    return m_stationGrid->fontMetrics().height() + 3;
}

int MainWindow::stationGridHeight(int rows) const
{
    // Caption band, header, the rows and both frame edges, which is the height that shows exactly
    // rows records.
    return m_databaseCaption->sizeHint().height() + m_stationGrid->horizontalHeader()->sizeHint().height() +
           rows * rowHeight() + 2 * m_stationGrid->frameWidth();
}

int MainWindow::channelCaptionHeight() const
{
    // The paging buttons sit on the caption band's corners.
    return std::max(m_channelCaption->sizeHint().height(), m_prevRows->sizeHint().height());
}

int MainWindow::channelGridHeight(int rows) const
{
    // The horizontal scroll bar is always shown, so its height is counted too.
    return channelCaptionHeight() + m_channelGrid->horizontalHeader()->sizeHint().height() +
           rows * rowHeight() + m_channelGrid->horizontalScrollBar()->sizeHint().height() +
           2 * m_channelGrid->frameWidth();
}

// A full page, or the whole bank when it has at most 20 channels.
int MainWindow::fullChannelRows() const
{
    try {
        const double p = m_program.window.channelsPerBank();
        // Example: 12.5 channels per bank gives 13 rows and 30 gives 20. If the count cannot be
        // read, a full page of 20 is assumed.
        return p <= 20 ? int(std::ceil(p)) : 20;
    } catch (const RunError &) {
        return 20;
    }
}

void MainWindow::applyWindowSize()
{
    const MainWindowModel &w = m_program.window;
    // The stated window height leaves the database grid no rows with this
    // toolkit's metrics; the window grows until a few stations show.
    const int needed = menuBar()->sizeHint().height() + px(50) + stationGridHeight(minimumStationRows) +
                       px(400) + channelGridHeight(fullChannelRows()) + m_bankTabs->sizeHint().height() +
                       px(720);
    int height = std::max(w.windowHeight, needed);
    QScreen *screen = QGuiApplication::primaryScreen();
    // The height is capped 40 px short of the screen's available height.
    if (screen)
        height = std::min(height, screen->availableGeometry().height() - 40);
    // The stated height still wins over the screen cap. For example, with windowHeight 700, needed
    // 800 and 640 px of screen, height becomes min(800, 600) = 600, and resize then uses max(600,
    // 700) = 700.
    resize(w.windowWidth, std::max(height, w.windowHeight));
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::placeControls()
{
    const QWidget *area = centralWidget();
    const int left = px(150);
    const int top = px(50);
    // The width never falls below 100 px, however narrow the window gets.
    const int width = std::max(100, area->width() - 2 * left);
    const int captionHeight = m_databaseCaption->sizeHint().height();

    auto placeStations = [&](int bottom) {
        m_databaseCaption->setGeometry(left, top, width, captionHeight);
        m_stationGrid->setGeometry(left, top + captionHeight, width,
                                   std::max(0, bottom - top - captionHeight));
    };

    if (m_program.stores().editingDatabase()) {
        const int panelHeight = m_editPanel->sizeHint().height();
        // In edit mode the panel sits 150 twips above the bottom, and the database grid ends 100
        // twips above the panel.
        const int panelTop = area->height() - px(150) - panelHeight;
        placeStations(panelTop - px(100));
        m_editPanel->setGeometry(left, panelTop, width, panelHeight);
        return;
    }

    const int tabHeight = m_bankTabs->sizeHint().height();
    // The grid's top stays where a full page puts it; a short last page ends higher.
    const int channelTop = area->height() - px(720) - tabHeight - channelGridHeight(fullChannelRows());
    const int shownHeight = channelGridHeight(m_channelModel->rowCount());
    const int bandHeight = channelCaptionHeight();
    m_channelCaption->setGeometry(left, channelTop, width, bandHeight);
    // The grid is sized to the rows it shows, not to a full page.
    m_channelGrid->setGeometry(left, channelTop + bandHeight, width, shownHeight - bandHeight);
    // The tabs follow the shown rows, so on a short page they move up with the grid's bottom edge.
    m_bankTabs->setGeometry(left, channelTop + shownHeight, width, tabHeight);
    // The no-banks label covers the space a full page and the tabs would take.
    m_noBanks->setGeometry(left, channelTop, width, channelGridHeight(fullChannelRows()) + tabHeight);

    const int buttonWidth = m_prevRows->sizeHint().width();
    // The caption is centred between the buttons, not under them.
    m_channelCaption->setContentsMargins(buttonWidth, 0, buttonWidth, 0);
    m_prevRows->setGeometry(left, channelTop, buttonWidth, bandHeight);
    m_nextRows->setGeometry(left + width - buttonWidth, channelTop, buttonWidth, bandHeight);
    // The buttons overlap the caption band, so they are raised to stay on top of it.
    m_prevRows->raise();
    m_nextRows->raise();

    // The database grid fills the space from the top down to 400 twips above the channel area.
    placeStations(channelTop - px(400));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeControls();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_program.window.InitTabControl();
    if (event->type() == QEvent::WindowStateChange)
        m_program.window.minimized = isMinimized();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_program.window.commandsLocked) {
        // The walk stops after its current record or key and keeps what it
        // wrote; it asks nothing more, and the program ends when it has unwound.
        m_program.run().EscPressed = true;
        m_program.run().requestEnd();
    }
    // The close is not refused: the base handler runs in every case.
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // This window, its children, and dialogs opened over it.
        for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (w == this) {
                GridKeys::escape(m_program.run());
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
