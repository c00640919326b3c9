#pragma once

#include <QDialog>

class QComboBox;

// "Select the Table": a drop-down list of table names and an OK button.
class TableChooserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TableChooserDialog(const QStringList &tables, QWidget *parent = nullptr);
    QString chosenTable() const;

private:
    QComboBox *m_tables;
};
