#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

class ChannelGridView;
class ChannelTableModel;
class DatabaseEditor;
class Program;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class RecordNavigator;
class SettingsMenu;
class StationGridView;
class StationTableModel;

// The working window (Banks): the frequency database grid above, one page of
// a bank of the channel map below with the bank tabs and paging buttons, the
// edit-mode controls, and the menu bar. It renders the program's window model
// and forwards every command; it keeps no state another part reads.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Program &program, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Re-reads the window model, the data sources and edit mode.
    void render();
    // A station row dropped on shown row `row` of the channel grid (-1: no row).
    void dropStationOnChannelRow(int row);
    // "Transfer Options", modal over this window.
    void openTransferOptions();
    // A right click on shown row `row` of the channel grid or the database grid.
    void showDetails(bool channelView, int row);

protected:
    void changeEvent(QEvent *event) override;
    // A close in the middle of a walk stops it as Esc does and ends the program.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrids(QWidget *central);
    void buildEditControls(QWidget *central);
    void buildMenus();
    void showEditMode(bool editing);
    // A scanner without banks shows one line in place of the map, its tabs and paging.
    void showBankArea();
    void renderEditControls();
    void renderCommandLock(bool locked);
    // A bank tab chosen by the user.
    void chooseBankTab(int t);
    void followCurrentRecords();
    void applyWindowSize();
    void placeControls();

    // Sizes in pixels derived from the grid font and the screen.
    int px(int twips) const;
    int rowHeight() const;
    int stationGridHeight(int rows) const;
    int channelGridHeight(int rows) const;
    int channelCaptionHeight() const;
    int fullChannelRows() const;

    Program &m_program;
    std::unique_ptr<DatabaseEditor> m_editor;
    StationTableModel *m_stationModel;
    ChannelTableModel *m_channelModel;

    QLabel *m_databaseCaption = nullptr;
    StationGridView *m_stationGrid = nullptr;
    QLabel *m_channelCaption = nullptr;
    ChannelGridView *m_channelGrid = nullptr;
    QPushButton *m_prevRows = nullptr;
    QPushButton *m_nextRows = nullptr;
    QTabBar *m_bankTabs = nullptr;
    QLabel *m_noBanks = nullptr;

    QWidget *m_editPanel = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_delete = nullptr;
    QGroupBox *m_scanSettings = nullptr;
    QCheckBox *m_delay = nullptr;
    QCheckBox *m_lockout = nullptr;
    QGroupBox *m_modeSetting = nullptr;
    QButtonGroup *m_modes = nullptr;
    std::array<QRadioButton *, 3> m_mode{};

    SettingsMenu *m_settingsMenu = nullptr;
    std::array<QMenu *, 5> m_hiddenInEditMode{};

    bool m_rendering = false;
    std::optional<bool> m_shownEditing;
    int m_sizesDone = 0;
    int m_fontSize = 0;
};
