/*
 * Shows the tool's messages as modal Qt message boxes over the parent window given through
 * setParentWidget, and hands beeps and event processing straight to QApplication.
 */
#include "linediag/MessagePrompts.h"

#include <QApplication>
#include <QMessageBox>

UserPrompts::Answer MessagePrompts::messageBox(const Message &message)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    // Icon::None leaves the box without an icon; Exclamation is shown with Qt's warning icon.
    switch (message.icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    switch (message.buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec blocks until a button is clicked; any result other than Yes, No or Cancel, such as the
    // Ok of an Ok box, comes back as Answer::Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

void MessagePrompts::beep()
{
    QApplication::beep();
}

void MessagePrompts::processEvents()
{
    QApplication::processEvents();
}
