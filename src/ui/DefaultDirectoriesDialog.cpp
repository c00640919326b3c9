/*
 * Lets the user pick the default directories for databases and maps from a file-system tree, with
 * the DefaultDirectories model holding the choice. A radio button selects which option is being
 * set and moves the tree to that option's directory. Activating a directory hands it to the model,
 * "Done" asks the model whether to close, and "Cancel" or the close box cancels through the model.
 * Because the file-system model reads in the background, the target directory is kept in m_pending
 * and re-sought as directories load, until the user scrolls, clicks or types in the tree.
 */
#include "ui/DefaultDirectoriesDialog.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

DefaultDirectoriesDialog::DefaultDirectoriesDialog(Program &program, QWidget *parent)
    : QDialog(parent), m_model(program.profile(), program.preferences(), program.prompts(),
                               [&program] { ActiveProfile(program).RereadAndSave(); }),
      m_fileSystem(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_databases(new QRadioButton(this)), m_maps(new QRadioButton(this))
{
    setObjectName(QStringLiteral("DefaultDirectories"));
    setWindowTitle(QStringLiteral("Set Default Directories"));
    // Only directories and drives are listed; files never appear in the tree.
    m_fileSystem->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_fileSystem->setRootPath(QDir::rootPath());
    m_tree->setObjectName(QStringLiteral("Dir1"));
    m_tree->setModel(m_fileSystem);
    m_tree->setRootIndex(m_fileSystem->index(QDir::rootPath()));
    // Column 0 holds the name; the rest are hidden, leaving a single column of directory names.
    for (int c = 1; c < m_fileSystem->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_tree->setMinimumSize(360, 280);
    m_databases->setObjectName(QStringLiteral("DatabaseOption"));
    m_maps->setObjectName(QStringLiteral("MapOption"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Double Click to Select"), this));
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_databases);
    layout->addWidget(m_maps);
    auto *buttons = new QHBoxLayout;
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("Done"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(done);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    using Option = DefaultDirectories::Option;
    // Each radio button tells the model which option is chosen, then moves the tree to that
    // option's directory and refreshes the captions and checks.
    for (auto [button, option] : {std::pair{m_databases, Option::Databases}, std::pair{m_maps, Option::Maps}})
        connect(button, &QRadioButton::clicked, this, [this, option] {
            m_model.select(option);
            pointListAt(m_model.listedDirectory());
            render();
        });
    // Activation (a double click or Enter) sets the directory for the selected option; m_pending
    // then follows the model's listed directory, not the clicked path as given.
    connect(m_tree, &QTreeView::activated, this, [this](const QModelIndex &index) {
        m_model.chooseDirectory(m_fileSystem->filePath(index));
        m_pending = QDir::cleanPath(m_model.listedDirectory());
        render();
    });
    connect(done, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the model's Done agrees; otherwise it stays open.
        if (m_model.Done())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &DefaultDirectoriesDialog::reject);

    // The model reads directories in the background: follow it down to the
    // path, and keep it in view while the directories above it fill in.
    connect(m_fileSystem, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // Acts only when the loaded directory is on the way to the pending path: pending
        // "/usr/lib" with loaded "/usr" retries the lookup, loaded "/var" is ignored.
        if (m_pending.isEmpty() || !(m_pending + QLatin1Char('/')).startsWith(QDir::cleanPath(loaded)))
            return;
        pointListAt(m_pending);
    });
    // Rows read later and the sort that follows them move the directory after
    // it was scrolled to: keep it in view until the user takes over the list.
    connect(m_fileSystem, &QAbstractItemModel::rowsInserted, this, &DefaultDirectoriesDialog::keepInView);
    connect(m_fileSystem, &QAbstractItemModel::layoutChanged, this, &DefaultDirectoriesDialog::keepInView);
    // The viewport receives mouse and wheel events and the tree receives keys, so both are
    // filtered to notice the user taking over the list.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    connect(m_tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_pending.clear(); });

    m_databases->setChecked(true);
    pointListAt(m_model.listedDirectory());
    render();
}

void DefaultDirectoriesDialog::reject()
{
    // The model is told of the cancel before the dialog closes; the close box also ends up here.
    m_model.Cancel();
    QDialog::reject();
}

void DefaultDirectoriesDialog::render()
{
    using Option = DefaultDirectories::Option;
    m_databases->setText(m_model.optionCaption(Option::Databases));
    m_maps->setText(m_model.optionCaption(Option::Maps));
    m_databases->setChecked(m_model.selected() == Option::Databases);
    m_maps->setChecked(m_model.selected() == Option::Maps);
}

void DefaultDirectoriesDialog::pointListAt(const QString &path)
{
    // The path is stored before the lookup, so a directory not yet read stays pending and is found
    // later from directoryLoaded.
    m_pending = QDir::cleanPath(path);
    const QModelIndex index = m_fileSystem->index(m_pending);
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->expand(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DefaultDirectoriesDialog::keepInView()
{
    if (m_pending.isEmpty())
        return;
    const QModelIndex index = m_fileSystem->index(m_pending);
    // Scrolls only while the pending directory is still the current item, so a selection the user
    // changed is not pulled back.
    if (index.isValid() && index == m_tree->currentIndex())
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool DefaultDirectoriesDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress: m_pending.clear(); break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void DefaultDirectoriesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Deferred to the event loop, so the scroll is made after the show has been processed rather
    // than during it.
    QTimer::singleShot(0, this, [this] { pointListAt(m_model.listedDirectory()); });
}
