/*
 * Presses the mode key as often as needed to move the scanner from the mode its ModeRanges give a
 * frequency to the wanted mode; a frequency held as text may carry commas.
 */
#include "programming/SetMode.h"

#include "base/ChannelMode.h"
#include "base/NumberRules.h"
#include "base/UserPrompts.h"
#include "keypad/Devices.h"
#include "keypad/KeyMatrixDriver.h"
#include "profile/ScannerProfile.h"

#include <optional>

namespace {

double numberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        // Commas are dropped so that a grouped value such as 1,234.5 reads as one number.
        text.remove(QLatin1Char(','));
        return val(text);
    }
    return value.toDouble();
}

// Rows 0-23 in order; the first that holds the frequency, both ends included.
std::optional<int> defaultMode(const ScannerProfile &profile, double frequency)
{
    for (int i = 0; i < 24; ++i) {
        const ModeRange &range = profile.ModeRanges[i];
        if (!IsNumeric(range.lower) || !IsNumeric(range.upper))
            continue;
        // Rows with a non-numeric limit are passed over, and where ranges overlap the earliest row
        // wins.
        if (numberOf(range.lower) <= frequency && frequency <= numberOf(range.upper))
            return range.mode;
    }
    return std::nullopt;
}

int pressesFor(int wanted, int scannerMode)
{
    using namespace ChannelMode;
    if (wanted == None || wanted == scannerMode)
        return 0;
    // Going up the cycle the count is the difference, e.g. AM (1) to WFM (3) is two presses; going
    // down wraps past WFM.
    if (wanted > scannerMode)
        return wanted - scannerMode;
    // The mode key cycles AM -> NFM -> WFM -> AM.
    if (wanted == AM && scannerMode == NFM)
        return 2;
    if (wanted == AM && scannerMode == WFM)
        return 1;
    if (wanted == NFM && scannerMode == WFM)
        return 2;
    return 0;
}

} // namespace

bool SetMode(const KeyMatrixDriver &keys, const QVariant &frequency, int wantedMode)
{
    if (!IsNumeric(frequency))
        return true;
    const std::optional<int> scannerMode = defaultMode(keys.profile(), numberOf(frequency));
    // No range holds the frequency: the user is told, yet true lets the caller go on.
    if (!scannerMode) {
        keys.devices().prompts().show(
            QStringLiteral("This frequency could not be found in the default modes database."));
        return true;
    }
    const int presses = pressesFor(wantedMode, *scannerMode);
    for (int i = 0; i < presses; ++i)
        if (!keys.PressKey(keys.profile().ModeKey))
            return false;
    return true;
}
