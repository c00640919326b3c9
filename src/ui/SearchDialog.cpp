/*
 * Provides what every search dialog shares and drives it through the subclass's model(). A search
 * runs the beforeSearch hook, the model's search, render and the afterSearch hook, in that order.
 * Button states are recomputed from the model whenever the main window model or the editing
 * database changes. The dialog deletes itself when closed, so code that runs after a possible
 * close keeps its own references.
 */
#include "ui/SearchDialog.h"

#include "app/Program.h"
#include "base/UserPrompts.h"
#include "store/StationSearch.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

SearchDialog::SearchDialog(Program &program, QWidget *mainWindow)
    : QDialog(mainWindow), m_program(program), m_count(new QLabel(this)), m_buttons(new QHBoxLayout),
      m_search(new QPushButton(QStringLiteral("Search"), this)),
      m_transfer(new QPushButton(QStringLiteral("Transfer"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_done(new QPushButton(QStringLiteral("Done"), this))
{
    // Created by its menu command, gone after "Cancel" or "Done".
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_count->setObjectName(QStringLiteral("Count"));
    m_count->setAlignment(Qt::AlignCenter);
    m_search->setObjectName(QStringLiteral("Search"));
    m_transfer->setObjectName(QStringLiteral("Transfer"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_done->setObjectName(QStringLiteral("Done"));
    m_search->setDefault(true);
    for (QPushButton *button : {m_search, m_transfer, m_cancel, m_done})
        m_buttons->addWidget(button);

    connect(m_search, &QPushButton::clicked, this, &SearchDialog::runSearch);
    connect(m_transfer, &QPushButton::clicked, this, &SearchDialog::runTransfer);
    connect(m_cancel, &QPushButton::clicked, this, &SearchDialog::runCancel);
    connect(m_done, &QPushButton::clicked, this, &QDialog::close);
    // A long command started elsewhere, or edit mode, changes what may run here.
    connect(&m_program.window, &MainWindowModel::changed, this, &SearchDialog::renderButtons);
    // "Transfer" is offered only outside edit mode.
    connect(&m_program.stores(), &Stores::editingDatabaseChanged, this, &SearchDialog::renderButtons);
}

void SearchDialog::bringForward()
{
    show();
    raise();
    activateWindow();
}

void SearchDialog::render()
{
    m_count->setText(model().countText());
    renderButtons();
}

void SearchDialog::renderButtons()
{
    // Search and Cancel follow the model's availability; Transfer has its own test in the model.
    const bool free = model().available();
    m_search->setEnabled(free);
    m_cancel->setEnabled(free);
    m_transfer->setEnabled(model().transferEnabled());
}

void SearchDialog::centreOver(const QWidget *over)
{
    // adjustSize comes first, so rect() is the laid-out size used for centring. With no widget to
    // centre over, the screen's free area is used, or the dialog's own size if it has no screen.
    adjustSize();
    const QRect area = over ? over->frameGeometry()
                            : (screen() ? screen()->availableGeometry() : QRect(QPoint(0, 0), size()));
    move(area.center() - rect().center());
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the long commands (the window's filter has seen it); it
    // does not close a search dialog.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and dropped, because passing it on to QDialog would reject and close the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SearchDialog::runSearch()
{
    beforeSearch();
    model().search();
    render();
    afterSearch();
}

void SearchDialog::runTransfer()
{
    if (!model().transferEnabled())
        return;
    // Out of the way while the channel grid fills.
    QPointer<SearchDialog> self(this);
    Program &program = m_program;
    hide();
    m_program.window.notify();
    // Pending events run so the hide and the window update take effect before the transfer starts.
    m_program.prompts().processEvents();
    if (self)
        model().transfer();
    program.history.finishStep(QStringLiteral("Transfer %1 Records"));
    if (!self)
        return;
    bringForward();
    render();
}

void SearchDialog::runCancel()
{
    // The dialog stays open when the model's cancel returns false.
    if (model().cancel())
        close();
}
