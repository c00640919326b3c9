/*
 * Declares the 24-row mode-defaults dialog; the accessors hand out the widgets of rows 0 to 23 by
 * index with no range check, so callers must keep within that range.
 */
#pragma once

#include <QDialog>
#include <array>

class Program;
class QComboBox;
class QLineEdit;

// "<model> AM/NFM/WFM Default Ranges": renders the program's ModeDefaultsModel.
class ModeDefaultsDialog : public QDialog
{
    Q_OBJECT
public:
    ModeDefaultsDialog(Program &program, QWidget *parent);

    QLineEdit *lower(int row) const { return m_lower[std::size_t(row)]; }
    QLineEdit *upper(int row) const { return m_upper[std::size_t(row)]; }
    QComboBox *mode(int row) const { return m_mode[std::size_t(row)]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    Program &m_program;
    std::array<QLineEdit *, 24> m_lower{};
    std::array<QLineEdit *, 24> m_upper{};
    std::array<QComboBox *, 24> m_mode{};
};
