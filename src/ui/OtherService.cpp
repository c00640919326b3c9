/*
 * Builds the Service Codes search dialog: a read-only, single-row table of the service codes above
 * the count label and the shared button row. The search is opened before the model syncs. Moving
 * the grid's current row selects the matching record in the search.
 */
#include "ui/OtherService.h"

#include "app/Program.h"
#include "db/RecordSet.h"
#include "store/ServiceCodeTableModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

OtherService::OtherService(Program &program, std::function<void()> transferRecords, QWidget *mainWindow)
    : SearchDialog(program, mainWindow),
      m_search(program.stores(), program.window, program.preferences(), program.prompts()),
      m_model(new ServiceCodeTableModel(program.prompts(), m_search.codes(), this)),
      m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("OtherService"));
    setWindowTitle(QStringLiteral("Service Codes"));
    m_search.transferRecords = std::move(transferRecords);

    m_grid->setObjectName(QStringLiteral("Codes"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A narrow row header leaves room for the code columns: the first stretches, the second fits
    // its contents.
    m_grid->verticalHeader()->setFixedWidth(14);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_grid->setMinimumSize(320, 240);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(countLabel());
    layout->addLayout(buttonRow());

    // Codes are loaded first so the model's sync sees them.
    m_search.openCodes();
    m_model->sync();
    // The grid is bound: its current row is the list's current record.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_search.selectRow(current.row());
            });
    // An empty list leaves no current row and selects nothing.
    if (m_model->rowCount() > 0)
        m_grid->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                            QItemSelectionModel::Rows);
    render();
    centreOver(nullptr);
}
