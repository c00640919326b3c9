/*
 * Supplies the captions of the three frames and their options, and reads and writes each frame's
 * chosen option directly in the delay, lockout and mode defaults of Preferences, so a click takes
 * effect without any save step.
 */
#include "profile/DragDropOptions.h"

#include "profile/Preferences.h"

DragDropOptions::DragDropOptions(Preferences &preferences) : m_preferences(preferences) {}

QString DragDropOptions::frameCaption(Frame frame)
{
    switch (frame) {
    case Delay: return QStringLiteral(" Delay ");
    case Lockout: return QStringLiteral(" Lockout ");
    // Mode breaks out to the return after the switch, which also serves any value outside the
    // enum.
    case Mode: break;
    }
    return QStringLiteral(" Mode ");
}

QStringList DragDropOptions::optionCaptions(Frame frame)
{
    switch (frame) {
    case Delay:
        return {QStringLiteral("Force Delay OFF"), QStringLiteral("Force Delay ON"),
                QStringLiteral("Drag-Drop Delay From Database")};
    case Lockout:
        return {QStringLiteral("Force Lockout OFF"), QStringLiteral("Force Lockout ON"),
                QStringLiteral("Drag-Drop Lockout From Database")};
    case Mode: break;
    }
    // Option 1 of the mode frame is the value that ModeOption names NoModeSwitching.
    return {QStringLiteral("Use Scanner's Default"), QStringLiteral("AM/FM Mode Switching Is Not Supported"),
            QStringLiteral("Drag-Drop  Mode From Database")};
}

QString DragDropOptions::explanation()
{
    return QStringLiteral(
        "These settings determine how the Delay, Lockout and Mode settings will be set when you drag or transfer a record into the channel map.");
}

// Returns a reference into Preferences, so select writes the program-wide value itself.
std::int16_t &DragDropOptions::value(Frame frame) const
{
    switch (frame) {
    case Delay: return m_preferences.DelayDefault;
    case Lockout: return m_preferences.LockoutDefault;
    case Mode: break;
    }
    return m_preferences.ModeDefault;
}

int DragDropOptions::selected(Frame frame) const
{
    return value(frame);
}

void DragDropOptions::select(Frame frame, int option)
{
    // Option numbers outside 0 to 2 are ignored and the value stays unchanged, so select(Delay, 3)
    // does nothing.
    if (option >= 0 && option <= 2)
        value(frame) = std::int16_t(option);
}
