#pragma once

#include "programming/ChannelDetails.h"

#include <QDialog>
#include <array>

class Program;
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

// "Additional Station Information": binds the details model's rows, boxes
// and buttons to widgets. Filling the boxes runs inside the model's load(), so
// that their handlers ignore it. While a command holds the lock (the preview's
// keys let events run) every control is disabled.
class ChannelDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    ChannelDetailsDialog(Program &program, ChannelDetails::View view, QWidget *parent = nullptr);

    // Fills the dialog from the current record; false when there is none.
    bool load();
    ChannelDetails &details() { return m_details; }

    // Closing while a preview runs stops it after the key going out, then closes.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void preview();
    void fill();
    void renderButtons();

    Program &m_program;
    ChannelDetails m_details;
    std::array<QLabel *, ChannelDetails::labelRows> m_names{};
    std::array<QLabel *, ChannelDetails::labelRows> m_values{};
    QCheckBox *m_priority;
    QCheckBox *m_lockout;
    QCheckBox *m_delay;
    QButtonGroup *m_modes;
    std::array<QRadioButton *, 3> m_mode{};
    QPushButton *m_preview;
    QPushButton *m_clear;
    QPushButton *m_skip;
    QPushButton *m_done;
    bool m_previewing = false;
    bool m_closeAfterPreview = false;
};
