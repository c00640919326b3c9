#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class Program;

// The manual control panel's buttons as the running program keeps them:
// caption and visibility of each, in row order, and what its window does.
// The counts PanelRows, PanelColumns and PanelKeyCount are program-wide
// values; the panel window renders this model and re-reads it on changed().
class ControlPanelModel : public QObject
{
    Q_OBJECT
public:
    ControlPanelModel();
    // "<model> Control Panel"
    static QString captionFor(const QString &model);

    // Geometry in twips: button 0's place and design size, and the gaps.
    static constexpr int ButtonLeft = 100;
    static constexpr int ButtonTop = 100;
    static constexpr int ButtonWidth = 1000;
    static constexpr int ButtonHeight = 400;
    static constexpr int HorizontalGap = 120;
    static constexpr int VerticalGap = 170;

    QString caption;      // captionFor(model)
    QStringList captions; // button i's key name; "/" = no key
    QList<bool> visible;  // one per caption
    bool layoutMode = false;
    QSize windowTwips; // the window's size
    // Filled from the active profile, or defined anew by "New": the writer
    // takes the keypad from here, and otherwise keeps the file's.
    bool loaded = false;
    // Changed by "New", "Edit" or a key defined since it was read or saved.
    bool unsaved = false;
    // Closed through its frame while its own key press ran: rebuilt from
    // the profile once the press ends, or at the next show.
    bool discarded = false;
    // True while a click holds a key down.
    bool pressing = false;

    // The panel before the keypad section was read: one button, "SCAN".
    void resetToBuiltIn();
    // A configuration switch drops the panel; the window hides and start-up
    // fills the panel anew from the new profile.
    void unload();

    // "/" and "\" both mark a place without a key.
    static bool isNoKey(const QString &caption);
    // The caption the window shows: "DEFINE KEYPAD LAYOUT MODE" in layout mode.
    QString windowCaption() const;

    static QRect buttonRect(int index, int columns);
    // The window for a grid; panels of one row or of fewer than four columns
    // keep the size of a 2-row, 5-column one unless `exact`.
    static QSize windowSize(int rows, int columns, bool exact = false);

    // Sizes the window for the program's counts (done after building, on
    // activation and after "Save").
    void fitWindow(const Program &program);
    // Fills the panel from the profile file.
    void build(Program &program);
    // "Full Key Pad": rebuilds a panel that was closed through its frame.
    void show(Program &program);

    // A walk of the main window or a key press of the panel is running: the
    // keys and the "Define" menu wait for it.
    bool busy(const Program &program) const;

    void click(Program &program, int index);
    void New(Program &program);
    void Edit(Program &program);
    void Save(Program &program);
    // Closing through the frame ends layout mode and throws away a layout
    // that was not saved: the panel is rebuilt from the profile.
    void closeThroughFrame(Program &program);

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void unloaded();
};
