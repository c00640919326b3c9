/*
 * Builds the near-location search dialog over a NearSearch model: latitude, longitude and radius
 * boxes, a unit choice and a plot of the stations found. Each edit and each unit change is written
 * into the model as it happens. A point picked in the plot asks the model to show that record. The
 * plot is redrawn in render and on every change of the main window model, and it marks the
 * frequency source's current record.
 */
#include "ui/SearchNear.h"

#include "app/Program.h"
#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "ui/NearPlotView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SearchNear::SearchNear(Program &program, std::function<void()> transferRecords, QWidget *mainWindow)
    : SearchDialog(program, mainWindow),
      m_search(program.stores(), program.window, program.preferences(), program.options(), program.prompts()),
      m_latitude(new QLineEdit(this)), m_longitude(new QLineEdit(this)), m_radius(new QLineEdit(this)),
      m_unit(new QComboBox(this)), m_plot(new NearPlotView(this))
{
    setObjectName(QStringLiteral("SearchNear"));
    setWindowTitle(QStringLiteral("Search Near a Location"));
    m_search.transferRecords = std::move(transferRecords);

    const struct
    {
        QLineEdit *edit;
        const char *name;
    } boxes[] = {{m_latitude, "Latitude"}, {m_longitude, "Longitude"}, {m_radius, "Radius"}};
    for (const auto &b : boxes) {
        b.edit->setObjectName(QString::fromLatin1(b.name));
        b.edit->setAccessibleName(QString::fromLatin1(b.name));
    }
    m_latitude->setPlaceholderText(QStringLiteral("32.7533 or 32-45-12 N"));
    m_longitude->setPlaceholderText(QStringLiteral("-97.3331 or 97-19-59 W"));
    m_unit->setObjectName(QStringLiteral("Unit"));
    m_unit->setAccessibleName(QStringLiteral("Radius unit"));
    m_unit->addItem(NearSearch::unitName(NearSearch::Unit::Km));
    m_unit->addItem(NearSearch::unitName(NearSearch::Unit::Miles));

    auto *radius = new QHBoxLayout;
    radius->addWidget(m_radius, 1);
    radius->addWidget(m_unit);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Latitude"), m_latitude);
    form->addRow(QStringLiteral("Longitude"), m_longitude);
    form->addRow(QStringLiteral("Radius"), radius);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_plot, 1);
    layout->addWidget(countLabel());
    layout->addLayout(buttonRow());

    // The boxes are filled from the model before their signals are connected, so filling them does
    // not write the same values back through the setters.
    m_latitude->setText(m_search.latitudeText());
    m_longitude->setText(m_search.longitudeText());
    m_radius->setText(m_search.radiusText());
    // Index 0 is Km and 1 is Miles, the order in which the items were added; the lambda below
    // relies on the same mapping.
    m_unit->setCurrentIndex(m_search.unit() == NearSearch::Unit::Miles ? 1 : 0);
    connect(m_latitude, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_search.setLatitudeText(t); });
    connect(m_longitude, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_search.setLongitudeText(t); });
    connect(m_radius, &QLineEdit::textChanged, this, [this](const QString &t) { m_search.setRadiusText(t); });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_search.setUnit(index == 1 ? NearSearch::Unit::Miles : NearSearch::Unit::Km);
    });
    m_plot->picked = [this](int position) { m_search.showRecord(position); };
    // A search, "Cancel", another dialog's search or a move in the grid.
    connect(&m_program.window, &MainWindowModel::changed, this, &SearchNear::renderPlot);
    render();
    centreOver(mainWindow);
}

void SearchNear::render()
{
    renderPlot();
    SearchDialog::render();
}

void SearchNear::renderPlot()
{
    // -1 means no current record: the source has no recordset, or reading its position throws a
    // RunError. That error is swallowed so the plot is still shown.
    int current = -1;
    DataSource &source = m_program.stores().frequencySource;
    try {
        if (source.hasRecordset())
            current = source.Recordset().AbsolutePosition();
    } catch (const RunError &) {
    }
    // The model's plot is passed by address, together with whether it shows a search result.
    m_plot->show(&m_search.plot(), m_search.plotShowsResult(), current);
}
