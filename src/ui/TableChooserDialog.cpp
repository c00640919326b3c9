/*
 * Lists the given table names in a combo box with an OK button that accepts; chosenTable reads the
 * current pick.
 */
#include "ui/TableChooserDialog.h"

#include "ui/ComboBoxName.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TableChooserDialog::TableChooserDialog(const QStringList &tables, QWidget *parent)
    : QDialog(parent), m_tables(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Select the Table"));
    m_tables->addItems(tables);
    // With no tables the index is -1, so chosenTable returns an empty string.
    m_tables->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tables);
    layout->addWidget(ok, 0, Qt::AlignRight);
    nameComboBox(m_tables, QStringLiteral("Table"));
}

QString TableChooserDialog::chosenTable() const
{
    return m_tables->currentText();
}
