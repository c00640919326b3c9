/*
 * Holds the on-screen keypad: its button captions and visibility, the window caption and size, and
 * flags for layout editing, unsaved changes, a pending rebuild and a key being pressed. build
 * reads the layout through ActiveProfile and sizes the window from the profile. New and Edit
 * switch to layout mode, where clicks rename buttons, and Save writes the layout back. Outside
 * layout mode a click presses the key through KeyMatrixDriver under a CommandLock. Closing with
 * unsaved changes marks the layout discarded and rebuilds it from the file, waiting while a key is
 * held.
 */
#include "app/ControlPanelModel.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "keypad/KeyMatrixDriver.h"
#include "store/CommandLock.h"

namespace {

const QString layoutCaption = QStringLiteral("DEFINE KEYPAD LAYOUT MODE");

} // namespace

ControlPanelModel::ControlPanelModel()
{
    resetToBuiltIn();
    // Starts at the fallback size, since windowSize replaces a 1 by 1 grid with 2 by 5.
    windowTwips = windowSize(1, 1);
}

void ControlPanelModel::resetToBuiltIn()
{
    // A single SCAN button, visible, is the layout used until a keypad is read.
    captions = {QStringLiteral("SCAN")};
    visible = {true};
    layoutMode = false;
}

void ControlPanelModel::unload()
{
    resetToBuiltIn();
    caption.clear();
    loaded = false;
    unsaved = false;
    discarded = false;
    pressing = false;
    windowTwips = windowSize(1, 1);
    Q_EMIT unloaded();
    notify();
}

QString ControlPanelModel::windowCaption() const
{
    return layoutMode ? layoutCaption : caption;
}

QRect ControlPanelModel::buttonRect(int index, int columns)
{
    // Buttons are laid out row by row, and a column count of zero or below is taken as one.
    // Example: index 7 with 5 columns sits at column 2, row 1.
    const int c = columns > 0 ? columns : 1;
    return QRect((index % c) * (ButtonWidth + HorizontalGap) + ButtonLeft,
                 (index / c) * (ButtonHeight + VerticalGap) + ButtonTop, ButtonWidth, ButtonHeight);
}

QSize ControlPanelModel::windowSize(int rows, int columns, bool exact)
{
    // Unless exact is set, a grid with fewer than 2 rows or 4 columns is sized as 2 by 5. New
    // passes exact, so the small grid it just built keeps its true size.
    if (!exact && !(rows >= 2 && columns >= 4)) {
        rows = 2;
        columns = 5;
    }
    return QSize(2 * ButtonLeft + 120 + columns * ButtonWidth + (columns - 1) * HorizontalGap,
                 2 * ButtonTop + 700 + rows * ButtonHeight + (rows - 1) * VerticalGap);
}

void ControlPanelModel::fitWindow(const ScannerProfile &profile)
{
    windowTwips = windowSize(profile.PanelRows, profile.PanelColumns);
}

void ControlPanelModel::build(Program &program)
{
    ActiveProfile(program).ReadPanelLayout();
    unsaved = false;
    discarded = false;
    fitWindow(program.profile());
    notify();
}

void ControlPanelModel::show(Program &program)
{
    // Only a layout discarded while a key was held needs a rebuild here; otherwise the panel is
    // shown as it is.
    if (discarded)
        build(program);
}

bool ControlPanelModel::busy(const MainWindowModel &window) const
{
    return pressing || window.commandsLocked;
}

void ControlPanelModel::click(Program &program, int index)
{
    // Indexes outside the current captions are ignored.
    if (index < 0 || index >= captions.size())
        return;
    if (layoutMode) {
        const QString name = program.prompts().inputBox(
            QStringLiteral(
                "Enter the name of this key exactly as it appears in the keyboard setup screen. Enter a \"/\" to delete a key."),
            QStringLiteral("Define Key"), QStringLiteral("/"));
        // An empty answer keeps the caption, while "/" is stored like any other name.
        if (!name.isEmpty()) {
            captions[index] = name;
            unsaved = true;
            notify();
        }
        return;
    }
    // One key at a time: the serial path lets events run while a key is
    // held, and a walk of the main window owns the port while it runs.
    if (busy(program.window))
        return;
    // pressing stays set for the whole press, so busy refuses other commands and closeThroughFrame
    // puts off its rebuild.
    pressing = true;
    {
        CommandLock lock(program.window, program.prompts());
        // Copied, so the key pressed does not depend on captions while events run under the lock.
        const QString key = captions[index];
        KeyMatrixDriver(program.profile(), program.devices(), program.run()).PressKey(key);
    }
    pressing = false;
    // A close during the press left its rebuild to this point.
    if (discarded)
        build(program);
    else
        notify();
}

void ControlPanelModel::New(Program &program)
{
    // A prompt opened under a held key, or a layout changed under a walk,
    // would let the user act in the middle of it.
    if (busy(program.window))
        return;
    loaded = true;
    unsaved = true;
    UserPrompts &prompts = program.prompts();
    // Keeps only the first button while rows and columns are asked.
    captions = captions.mid(0, 1);
    visible = visible.mid(0, 1);
    notify();
    // A refused answer still leaves a usable 1 by 1 keypad, with loaded and unsaved set.
    auto one = [&](const QString &message) {
        program.profile().PanelRows = program.profile().PanelColumns = program.profile().PanelKeyCount = 1;
        prompts.show(message);
        notify();
    };
    auto ask = [&](const QString &prompt, const QString &title, const QString &defaultText) {
        const QString answer = prompts.inputBox(prompt, title, defaultText);
        // Non-numeric answers and values outside the 16-bit range become 0, which the range checks
        // then refuse. Example: "3.5" rounds half to even to 4, and "99999" becomes 0.
        const double value = IsNumeric(answer) ? double(roundHalfEven(val(answer))) : 0;
        return value < -32768 || value > 32767 ? 0 : int(value);
    };
    const int rows = ask(QStringLiteral("Enter the number of Rows in your keypad matrix."),
                         QStringLiteral("Number of Rows?"), QStringLiteral("4"));
    program.profile().PanelRows = std::int16_t(rows);
    if (rows < 1 || rows > 7)
        return one(QStringLiteral("Number of Rows must be between 1 and 7"));
    const int columns = ask(QStringLiteral("Enter the number of Columns in your keypad matrix."),
                            QStringLiteral("Number of Columns?"), QStringLiteral("6"));
    program.profile().PanelColumns = std::int16_t(columns);
    if (columns < 1 || columns > 8)
        return one(QStringLiteral("Number of Columns must be between 1 and 8"));

    // At most 7 by 8, so the product, 56 at most, fits the 16-bit count.
    program.profile().PanelKeyCount = std::int16_t(rows * columns);
    windowTwips = windowSize(rows, columns, true);
    // Every key starts as "/", the name the layout prompt uses for a deleted key.
    captions = QStringList(program.profile().PanelKeyCount, QStringLiteral("/"));
    visible = QList<bool>(program.profile().PanelKeyCount, true);
    layoutMode = true;
    notify();
}

void ControlPanelModel::Edit(Program &program)
{
    if (busy(program.window))
        return;
    unsaved = true;
    // Starts at 1, so the first button keeps its visibility while all the others are shown for
    // editing.
    for (int i = 1; i < visible.size(); ++i)
        visible[i] = true;
    layoutMode = true;
    notify();
}

QString ControlPanelModel::captionFor(const QString &model)
{
    return model + QStringLiteral(" Control Panel");
}

void ControlPanelModel::Save(Program &program)
{
    if (busy(program.window))
        return;
    // Layout mode ends and the caption is set before writing, whether or not the save succeeds.
    layoutMode = false;
    caption = captionFor(program.profile().ActiveScanner);
    notify();
    try {
        // A refused save leaves unsaved set.
        if (!ActiveProfile(program).SaveProfile())
            return;
        unsaved = false;
        program.prompts().show(QStringLiteral("The panel configuration has been saved in ") +
                               program.preferences().InstallPath + program.profile().ActiveScanner +
                               QStringLiteral(".dat"));
        fitWindow(program.profile());
        notify();
    } catch (const RunError &e) {
        askAboutError(
            program.prompts(), e,
            QStringLiteral(
                "An error occurred while saving the on-screen keyboard configuration. Do you want to know more about this error?"),
            QStringLiteral("Save Panel Error"), UserPrompts::Icon::Question);
    }
}

void ControlPanelModel::closeThroughFrame(Program &program)
{
    layoutMode = false;
    // With nothing unsaved, the panel keeps its buttons and only leaves layout mode.
    if (!unsaved) {
        notify();
        return;
    }
    discarded = true;
    // The button whose click is running stays until its key is out.
    if (pressing)
        notify();
    else
        build(program);
}
