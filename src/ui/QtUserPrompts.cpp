/*
 * Implements the UserPrompts calls with Qt widgets, each shown over the parent set by
 * setParentWidget and held in a QPointer. Message and input boxes and the file and table choosers
 * run modally and return the user's answer. Two windows live across calls: the progress label and
 * the conversion status window. Each is created on first use and deleted on close through
 * WA_DeleteOnClose, and its QPointer turns null when it goes, so a later call creates it afresh.
 * setBusy keeps a depth count, so wait cursors stack and unwind in pairs.
 */
#include "ui/QtUserPrompts.h"

#include "ui/ConversionStatusWindow.h"
#include "ui/ErrorExplanationDialog.h"
#include "ui/TableChooserDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

QtUserPrompts::QtUserPrompts(std::function<QString()> installPath) : m_installPath(std::move(installPath)) {}

UserPrompts::Answer QtUserPrompts::messageBox(const Message &message)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QList<QMessageBox::StandardButton> buttons;
    switch (message.buttons) {
    case Buttons::Ok: buttons = {QMessageBox::Ok}; break;
    case Buttons::YesNo: buttons = {QMessageBox::Yes, QMessageBox::No}; break;
    case Buttons::YesNoCancel: buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    }
    for (auto b : buttons)
        box.addButton(b);
    // defaultButton indexes the buttons as listed above; for example, 1 on YesNoCancel is No. An
    // index outside the list leaves Qt's own default.
    if (message.defaultButton >= 0 && message.defaultButton < buttons.size())
        box.setDefaultButton(buttons[message.defaultButton]);
    // A short text makes a narrow box whose title the window frame cuts off
    // ("Impo...CSV"): the box is kept wide enough for its title and the frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(message.title) + 140;
        // The spacer goes in a new row spanning every column, so it widens the box without moving
        // the icon, text or buttons.
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (message.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Any other result, such as Ok, is Ok for an Ok box and Cancel otherwise.
    default: return message.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

QString QtUserPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null QString, which the caller sees the same as an empty entry unless it
    // checks isNull.
    return ok ? text : QString();
}

QString QtUserPrompts::qtFilter(const QString &filter)
{
    // The pipe form alternates description and pattern; the description already shows the pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Example: "DataBases (*.mdb)|*.mdb|All files|*.*" gives "DataBases (*.mdb);;All files (*.*)".
    // The first description already holds a '(' and is kept as it is; the second gets its pattern
    // appended. A last description with no pattern is also kept as it is.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        out << (parts[i].contains(QLatin1Char('(')) || pattern.isEmpty()
                    ? parts[i]
                    : parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

QString QtUserPrompts::chooseFile(const QString &filter, const QString &startDirectory)
{
    return QFileDialog::getOpenFileName(m_parent, QString(), startDirectory, qtFilter(filter));
}

QString QtUserPrompts::chooseSaveFile(const QString &filter, const QString &proposedPath)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), proposedPath, qtFilter(filter));
}

QString QtUserPrompts::chooseTable(const QStringList &tables)
{
    TableChooserDialog dialog(tables, m_parent);
    dialog.exec();
    // The dialog's choice is returned whether the dialog was accepted or not.
    return dialog.chosenTable();
}

void QtUserPrompts::explainError(int errorNumber)
{
    ErrorExplanationDialog::explain(m_installPath(), errorNumber, m_parent);
}

void QtUserPrompts::beep()
{
    QApplication::beep();
}

void QtUserPrompts::setBusy(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void QtUserPrompts::processEvents()
{
    QCoreApplication::processEvents();
}

void QtUserPrompts::progress(const QString &title, const QString &text)
{
    if (title.isEmpty()) {
        // An empty title closes the label; deleting through the QPointer does nothing when no
        // label is shown.
        delete m_progress;
        return;
    }
    if (!m_progress) {
        m_progress = new QLabel(m_parent, Qt::Tool | Qt::WindowStaysOnTopHint);
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
        m_progress->setMinimumWidth(320);
        m_progress->setMargin(16);
    }
    m_progress->setWindowTitle(title);
    m_progress->setText(text);
    m_progress->show();
    // repaint paints at once, since the caller may keep working without returning to the event
    // loop.
    m_progress->repaint();
}

void QtUserPrompts::conversionStatus(const QString &countLine, int done, int total)
{
    if (!m_conversion) {
        // A child of the main window, so that Esc in it reaches the window's key filter.
        m_conversion = new ConversionStatusWindow(m_parent);
        m_conversion->setAttribute(Qt::WA_DeleteOnClose);
        m_conversion->setStatus(countLine, done, total);
        m_conversion->placeOnScreen();
        m_conversion->show();
        m_conversion->repaint();
        return;
    }
    // Painted when the walk next lets events run.
    m_conversion->setStatus(countLine, done, total);
}

void QtUserPrompts::closeConversionStatus()
{
    delete m_conversion;
}
