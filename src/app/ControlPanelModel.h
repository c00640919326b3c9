#pragma once

#include "profile/PanelLayout.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class MainWindowModel;
class Program;
struct ScannerProfile;

// The manual control panel's buttons as the running program keeps them:
// caption and visibility of each, in row order (PanelLayout), and what its
// window does. The counts PanelRows, PanelColumns and PanelKeyCount are
// program-wide values; the panel window renders this model and re-reads it
// on changed().
class ControlPanelModel : public QObject, public PanelLayout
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

    QString caption; // captionFor(model)
    bool layoutMode = false;
    QSize windowTwips; // the window's size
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

    // The caption the window shows: "DEFINE KEYPAD LAYOUT MODE" in layout mode.
    QString windowCaption() const;

    static QRect buttonRect(int index, int columns);
    // The window for a grid; panels of one row or of fewer than four columns
    // keep the size of a 2-row, 5-column one unless `exact`.
    static QSize windowSize(int rows, int columns, bool exact = false);

    // Sizes the window for the profile's counts (done after building, on
    // activation and after "Save").
    void fitWindow(const ScannerProfile &profile);
    // Fills the panel from the profile file.
    void build(Program &program);
    // "Full Key Pad": rebuilds a panel that was closed through its frame.
    void show(Program &program);

    // A walk of the main window or a key press of the panel is running: the
    // keys and the "Define" menu wait for it.
    bool busy(const MainWindowModel &window) const;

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
