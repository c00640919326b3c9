#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct Preferences;

// "Drag-Drop Options": how a record dragged or transferred into the channel
// map gets its delay, lockout and mode. A click sets the program-wide value
// at once; the values last for the run.
class DragDropOptions
{
public:
    enum Frame { Delay, Lockout, Mode };
    // The stored values of the delay and lockout frames' options.
    enum FlagOption : int { ForceOff = 0, ForceOn = 1, FlagFromDatabase = 2 };
    // The stored values of the mode frame's options.
    enum ModeOption : int { ScannerDefault = 0, NoModeSwitching = 1, ModeFromDatabase = 2 };

    explicit DragDropOptions(Preferences &preferences);

    static QString frameCaption(Frame frame);
    // The captions of the frame's options 0, 1 and 2.
    static QStringList optionCaptions(Frame frame);
    static QString explanation();

    // The option selected in the frame: the program-wide value.
    int selected(Frame frame) const;
    // A click on option `option` (0 to 2) of the frame.
    void select(Frame frame, int option);

private:
    std::int16_t &value(Frame frame) const;

    Preferences &m_preferences;
};
