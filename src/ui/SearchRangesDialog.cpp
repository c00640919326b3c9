/*
 * Edits and downloads search ranges in a modal dialog: a grid over a SearchRangeTableModel of the
 * ranges' source, and buttons that run SearchRanges commands. exec builds the SearchRanges on its
 * own stack, opens it and runs the dialog, so the ranges outlive the dialog. The grid's current
 * row and the recordset's position follow each other both ways, except while a download walks the
 * records. During a download showLock disables the controls. Esc or a close then only sets
 * EscPressed, and the close is put off until run regains control.
 */
#include "ui/SearchRangesDialog.h"

#include "app/Program.h"
#include "db/RecordSet.h"
#include "programming/SearchRangeTableModel.h"
#include "programming/SearchRanges.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

SearchRangesDialog::SearchRangesDialog(Program &program, SearchRanges &ranges, QWidget *parent)
    : QDialog(parent), m_program(program), m_ranges(ranges)
{
    setObjectName(QStringLiteral("SearchRanges"));
    setWindowTitle(QStringLiteral("Set Search Ranges"));
    setModal(true);

    m_model = new SearchRangeTableModel(program.prompts(), ranges.source(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("RangeGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(SearchRangeTableModel::Description,
                                                     QHeaderView::Stretch);

    m_selection = new QPushButton(QStringLiteral("DOWNLOAD SELECTION"), this);
    m_selection->setObjectName(QStringLiteral("DownloadSelection"));
    m_all = new QPushButton(QStringLiteral("DOWNLOAD ALL"), this);
    m_all->setObjectName(QStringLiteral("DownloadAll"));
    m_done = new QPushButton(QStringLiteral("DONE"), this);
    m_done->setObjectName(QStringLiteral("Done"));
    for (QPushButton *b : {m_selection, m_all, m_done})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout();
    buttons->addWidget(m_selection);
    buttons->addWidget(m_all);
    buttons->addWidget(m_done);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(m_selection, &QPushButton::clicked, this, [this] { run(&SearchRanges::downloadSelection); });
    connect(m_all, &QPushButton::clicked, this, [this] { run(&SearchRanges::downloadAll); });
    connect(m_done, &QPushButton::clicked, this, &SearchRangesDialog::done);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The grid's current row is the table's current record, except
                // while a download walks the records: then the walk moves it.
                if (current.isValid() && current.row() < m_model->records() && !m_ranges.running())
                    m_ranges.source().Recordset().setAbsolutePosition(current.row());
            });
    // A range typed into the blank row stays the current row, so its next cell can follow.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        // The column is read now. The deferred call runs once the insertion has finished in the
        // view, and moves to at least column 1.
        const int column = m_grid->currentIndex().column();
        QTimer::singleShot(0, this, [this, first, column] {
            // A download that started meanwhile places the grid itself when it ends.
            if (!m_ranges.running())
                m_grid->setCurrentIndex(m_model->index(first, std::max(column, 1)));
        });
    });
    connect(&program.window, &MainWindowModel::changed, this, &SearchRangesDialog::showLock);
    // Calls QDialog::reject directly, skipping this class's reject, which would only put off the
    // close while a download runs.
    m_ranges.closeWindow = [this] { QDialog::reject(); };
    followCurrentRecord();
}

void SearchRangesDialog::exec(Program &program, QWidget *parent)
{
    SearchRanges ranges(program.profile(), program.devices(), program.run(), program.stores(), program.window,
                        program.preferences());
    ranges.progress = &program.downloadProgress;
    // If the ranges cannot be opened, no dialog is shown.
    if (!ranges.open())
        return;
    SearchRangesDialog dialog(program, ranges, parent);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.move(area.center() - dialog.rect().center());
    }
    // Qualified, because the static exec here hides QDialog::exec.
    dialog.QDialog::exec();
}

void SearchRangesDialog::showLock()
{
    // While a download runs the window takes nothing but Esc.
    const bool locked = m_program.window.commandsLocked;
    for (QWidget *w : {static_cast<QWidget *>(m_grid), static_cast<QWidget *>(m_selection),
                       static_cast<QWidget *>(m_all), static_cast<QWidget *>(m_done)})
        w->setEnabled(!locked);
}

void SearchRangesDialog::followCurrentRecord()
{
    RecordSet &records = m_ranges.source().Recordset();
    const int position = records.AbsolutePosition();
    // A negative position, meaning no current record, leaves the grid's current cell as it was.
    if (position >= 0)
        m_grid->setCurrentIndex(m_model->index(position, SearchRangeTableModel::Description));
}

void SearchRangesDialog::run(void (SearchRanges::*command)())
{
    if (m_program.window.commandsLocked)
        return;
    (m_ranges.*command)();
    // The command may have closed the window through closeWindow; then there is nothing left to
    // refresh.
    if (!isVisible())
        return;
    // A close asked for during the run happens now that the run is over.
    if (m_closeAfterRun) {
        QDialog::reject();
        return;
    }
    m_model->reload();
    followCurrentRecord();
}

void SearchRangesDialog::done()
{
    m_grid->clearSelection();
    QDialog::accept();
}

void SearchRangesDialog::reject()
{
    // Closing in the middle of a download stops it after the range being stored.
    if (m_ranges.running()) {
        m_program.run().EscPressed = true;
        m_closeAfterRun = true;
        return;
    }
    QDialog::reject();
}

void SearchRangesDialog::closeEvent(QCloseEvent *event)
{
    if (m_ranges.running()) {
        // The close is refused while a download runs and is handled as reject, which asks the run
        // to stop and closes afterwards.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void SearchRangesDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_ranges.running()) {
        m_program.run().EscPressed = true;
        // Esc during a download only flags the run to stop; the dialog stays open.
        return;
    }
    QDialog::keyPressEvent(event);
}
