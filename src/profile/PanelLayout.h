#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The manual control panel's buttons as the profile's keypad section gives
// them: caption and visibility of each, in row order. The counts PanelRows,
// PanelColumns and PanelKeyCount are in the scanner profile.
struct PanelLayout
{
    QStringList captions; // button i's key name; "/" = no key
    QList<bool> visible;  // one per caption
    // Filled from the active profile, or defined anew: the writer takes the
    // keypad from here, and otherwise keeps the file's.
    bool loaded = false;

    // "/" and "\" both mark a place without a key.
    static bool isNoKey(const QString &caption);
};
