#pragma once

#include <QVariant>

class KeyMatrixDriver;

// Brings the scanner from the mode it picks by itself for a frequency (the
// driver's profile's ModeRanges) to the wanted mode (1 AM, 2 NFM, 3 WFM) by pressing
// ModeKey, whose cycle is AM -> NFM -> WFM -> AM. A non-numeric frequency or
// a wanted mode of 0 presses nothing; a frequency outside every range is told
// to the user and presses nothing. False when a press of the mode key failed;
// the presses stop there.
bool SetMode(const KeyMatrixDriver &keys, const QVariant &frequency, int wantedMode);
