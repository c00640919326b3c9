/*
 * Walks the accessibility tree of each window and dialog and collects every editable control with
 * the name a screen reader would announce. It checks that each name is non-empty and not shared.
 * The number of controls the walk finds is compared with the visible input widgets, so skipped
 * controls cannot pass unseen. A second test reads the names of chosen boxes directly, where
 * labels alone would not supply them.
 */
#include "ShownWindow.h"
#include "StartedInstall.h"

#include "programming/SearchRanges.h"
#include "ui/ChannelDetailsDialog.h"
#include "ui/ControlPanelWindow.h"
#include "ui/DefaultDirectoriesDialog.h"
#include "ui/DragDropOptionsDialog.h"
#include "ui/ErrorExplanationDialog.h"
#include "ui/KeySetupDialog.h"
#include "ui/MainWindow.h"
#include "ui/ModeDefaultsDialog.h"
#include "ui/PortSelectionDialog.h"
#include "ui/QtUserPrompts.h"
#include "ui/SearchByFreq.h"
#include "ui/SearchByName.h"
#include "ui/SearchRangesDialog.h"
#include "ui/TableChooserDialog.h"
#include "ui/TransferOptionsDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// name is empty when the control only echoes its frame's title; role is the role number as text;
// object is the widget's object name, for the report.
struct Field
{
    QString name;
    QString role;
    QString object;
};

bool editable(QAccessible::Role role)
{
    // Buttons, labels and other read-only roles are not fields.
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton: return true;
    default: return false;
    }
}

// The name a screen reader announces. A combo box here gives its value as its
// name and takes its label by relation.
QString announced(QAccessibleInterface *node)
{
    if (node->role() == QAccessible::ComboBox) {
        const auto labels = node->relations(QAccessible::Label);
        // Only the first Label relation counts; a combo box with none is treated as nameless.
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name).trimmed();
    }
    return node->text(QAccessible::Name).trimmed();
}

// Every editable control a screen reader reaches, with the name it announces.
// A control inside a frame takes the frame's title when it has no name of its
// own, so that title is no name for it.
void collect(QAccessibleInterface *node, const QStringList &frames, QList<Field> &out)
{
    // An invisible node is skipped with its whole subtree, matching inputsShown, which counts only
    // visible widgets.
    if (!node || node->state().invisible)
        return;
    const QAccessible::Role role = node->role();
    const QString name = announced(node);
    if (editable(role)) {
        QObject *object = node->object();
        // Compared against every enclosing group title. For example, a check box inside the frame
        // "Options" that announces "Options" is recorded as nameless.
        const bool framesName = frames.contains(name);
        out.append({framesName ? QString() : name, QString::number(role),
                    object ? object->objectName() : QString()});
    }
    // Cells are named by their headers; a combo box's drop-down is its own.
    if (role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List ||
        role == QAccessible::ComboBox)
        return;
    // A copy, so the group's title reaches only its own subtree and not its siblings.
    QStringList inner = frames;
    if (role == QAccessible::Grouping && !name.isEmpty())
        inner << name;
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), inner, out);
}

// The input widgets a user sees, to make sure the walk reached them all.
qsizetype inputsShown(QWidget *window)
{
    qsizetype n = 0;
    // findChildren searches recursively, covering widgets nested at any depth.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                           qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                           qobject_cast<QTextEdit *>(w) || qobject_cast<QCheckBox *>(w) ||
                           qobject_cast<QRadioButton *>(w);
        // Widgets whose top-level window is another window are left out; the bool adds 1 or 0.
        n += input && w->isVisible() && w->window() == window;
    }
    return n;
}

// Fields without a name of their own: nameless, or sharing it with another field.
QStringList unnamed(QWidget *window)
{
    QList<Field> fields;
    collect(QAccessible::queryAccessibleInterface(window), {}, fields);
    // A different count means the walk reached more or fewer inputs than the user sees.
    EXPECT_EQ(fields.size(), inputsShown(window)) << window->windowTitle().toStdString();
    QStringList out;
    for (const Field &f : fields) {
        // The count includes f itself, so more than 1 means another field has the same name,
        // ignoring case; for example, "Frequency" and "frequency" are both reported.
        const auto same = std::count_if(fields.begin(), fields.end(), [&f](const Field &g) {
            return g.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (f.name.isEmpty() || same > 1)
            out << QStringLiteral("%1 (%2, role %3)").arg(f.name, f.object, f.role);
    }
    return out;
}

// Runs `action` on the first modal dialog that shows, then closes it.
void checkModalThenClose(const std::function<void(QWidget *)> &action)
{
    // The handler is set up first; the entries that use it open their prompt only afterwards.
    whenModalShows<QWidget>([action](QWidget *modal) {
        action(modal);
        modal->close();
    });
}

using Check = std::function<void(QWidget *)>;

// what labels the failure trace; open builds the dialog on the fixture and main window and passes
// it to the check.
struct Dialog
{
    const char *what;
    std::function<void(StartedInstall &, MainWindow &, const Check &)> open;
};

// Shows a dialog built here, checks it.
template <typename T> void shown(T &dialog, const Check &check)
{
    dialog.show();
    // A failed ASSERT returns from this function before check runs, so the caller's checked flag
    // stays false.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    check(&dialog);
}

// Each entry builds its dialog as a local object, so the dialog is destroyed when its lambda
// returns.
const Dialog dialogs[] = {
    {"main window in edit mode",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         // The delivered database takes no edits; the edit controls are what counts here.
         t.program.stores().setEditingDatabase(true);
         t.program.window.notify();
         check(&window);
     }},
    {"search by frequency",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         SearchByFreq dialog(t.program, {}, &window);
         // Turned off because the dialog is a stack object that its own scope destroys; it must
         // not be deleted on close.
         dialog.setAttribute(Qt::WA_DeleteOnClose, false);
         shown(dialog, check);
     }},
    {"search by name",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         t.program.stores().SearchField = QStringLiteral("City");
         SearchByName dialog(t.program, {}, &window);
         dialog.setAttribute(Qt::WA_DeleteOnClose, false);
         shown(dialog, check);
     }},
    {"transfer options",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         TransferOptionsDialog dialog(t.program, &window);
         shown(dialog, check);
     }},
    {"channel details",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         ChannelDetailsDialog dialog(t.program, ChannelDetails::View::Channel, &window);
         dialog.load();
         shown(dialog, check);
     }},
    {"key setup",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         KeySetupDialog dialog(t.program, &window);
         shown(dialog, check);
     }},
    {"port selection",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         t.program.keySetup.port.activate(t.program.profile());
         PortSelectionDialog dialog(t.program.keySetup.port, t.prompts, &window);
         shown(dialog, check);
     }},
    {"mode defaults",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         ModeDefaultsDialog dialog(t.program, &window);
         shown(dialog, check);
     }},
    {"default directories",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         DefaultDirectoriesDialog dialog(t.program, &window);
         shown(dialog, check);
     }},
    {"drag-drop options",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         DragDropOptionsDialog dialog(t.program, &window);
         shown(dialog, check);
     }},
    {"search ranges",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         auto ranges = commandOf<SearchRanges>(t.program);
         // If the ranges do not open, the lambda returns before the check and the missing check is
         // reported.
         ASSERT_TRUE(ranges.open());
         SearchRangesDialog dialog(t.program, ranges, &window);
         shown(dialog, check);
     }},
    {"control panel",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         ControlPanelWindow panel(t.program, &window);
         panel.showPanel();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
         check(&panel);
     }},
    {"error explanation",
     [](StartedInstall &t, MainWindow &window, const Check &check) {
         ErrorExplanationDialog dialog(t.install, 53, &window);
         shown(dialog, check);
     }},
    {"table chooser",
     [](StartedInstall &, MainWindow &window, const Check &check) {
         QtUserPrompts prompts([] { return QString(); });
         prompts.setParentWidget(&window);
         checkModalThenClose(check);
         prompts.chooseTable({QStringLiteral("DefaultTable"), QStringLiteral("Police")});
     }},
    {"input box",
     [](StartedInstall &, MainWindow &window, const Check &check) {
         QtUserPrompts prompts([] { return QString(); });
         prompts.setParentWidget(&window);
         checkModalThenClose(check);
         prompts.inputBox(QStringLiteral("Enter the name of the new scanner model"), QStringLiteral("New"),
                          QString());
     }},
};

} // namespace

TEST(AccessibleNames, EveryFieldOfEveryWindowHasANameOfItsOwn)
{
    // Each entry gets a fresh fixture and main window, so state left by one dialog cannot reach
    // the next. SCOPED_TRACE labels every failure with the entry's text.
    for (const Dialog &dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        StartedInstall t;
        MainWindow window(t.program);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool checked = false;
        // checked is set only when the check runs. EXPECT_TRUE below catches entries that never
        // reached it, such as a failed ASSERT or a modal that never showed.
        dialog.open(t, window, [&](QWidget *w) {
            checked = true;
            // On failure this lists the offending fields with their object names.
            EXPECT_EQ(unnamed(w), QStringList()) << w->windowTitle().toStdString();
        });
        EXPECT_TRUE(checked);
    }
}

// The names a user reads next to the boxes, where the layout alone does not give them.
TEST(AccessibleNames, BoxesAreNamedAfterTheirLabels)
{
    StartedInstall t;
    MainWindow window(t.program);
    // Reads the Name text directly, without the combo-box label rule used by announced. The window
    // and dialogs here are never shown.
    auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    auto names = [&](QWidget *dialog, const QStringList &objects) {
        QStringList out;
        for (const QString &object : objects) {
            QWidget *w = dialog->findChild<QWidget *>(object);
            // A missing object yields a "missing …" entry, so the comparison names it instead of
            // crashing.
            out << (w ? name(w) : QStringLiteral("missing ") + object);
        }
        return out;
    };
    {
        SearchByFreq dialog(t.program, {}, &window);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(names(&dialog, {"InBox1", "InBox2", "InBox3", "InBox4", "InBox5"}),
                  (QStringList{"Frequency", "Below", "Above", "Lower frequency", "Upper frequency"}));
    }
    {
        KeySetupDialog dialog(t.program, &window);
        // The key boxes run eight to a row, counted from 0. KeyName53 is 53 = 6·8 + 5, giving row
        // 7, column 6; KeyName8 starts row 2.
        EXPECT_EQ(
            names(&dialog, {"KeyName0", "KeyName7", "KeyName8", "KeyName53", "NumBanks", "NumChannels"}),
            (QStringList{"Key row 1, column 1", "Key row 1, column 8", "Key row 2, column 1",
                         "Key row 7, column 6", "Number of Banks", "Number of Channels"}));
    }
}
