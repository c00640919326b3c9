/*
 * Declares a dialog of three frames of three radio buttons over a DragDropOptions model; option()
 * returns a button by frame and index.
 */
#pragma once

#include "profile/DragDropOptions.h"

#include <QDialog>
#include <array>

class Program;

class QRadioButton;

// "Drag-Drop Options": three frames of three options bound to DragDropOptions.
class DragDropOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    DragDropOptionsDialog(Program &program, QWidget *parent);

    QRadioButton *option(DragDropOptions::Frame frame, int option) const
    {
        return m_options[std::size_t(frame)][std::size_t(option)];
    }

private:
    DragDropOptions m_model;
    // Starts as nulls; the constructor fills each of the nine slots.
    std::array<std::array<QRadioButton *, 3>, 3> m_options{};
};
