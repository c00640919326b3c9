#pragma once

#include <QDialog>
#include <array>

class PortSelection;
class UserPrompts;
class QLineEdit;
class QRadioButton;

// "Select Printer Port": the seven ports and the delay factor, bound to a PortSelection.
class PortSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    PortSelectionDialog(PortSelection &selection, UserPrompts &prompts, QWidget *parent);

    // "Done": hides the dialog when the delay factor can be used.
    void Done();

protected:
    void reject() override;

private:
    PortSelection &m_selection;
    UserPrompts &m_prompts;
    std::array<QRadioButton *, 7> m_options{};
    QLineEdit *m_delay;
};
