/*
 * Fills the printer-port dialog from a scanner profile and checks the typed delay factor before it
 * closes. activate maps the profile's DataPort to an index in the fixed option table and turns
 * DelayFactor into text. Done checks that text.
 */
#include "profile/PortSelection.h"

#include "base/NumberRules.h"
#include "base/UserPrompts.h"
#include "profile/ScannerProfile.h"

const std::array<PortSelection::Option, 7> PortSelection::options = {{
    {"LPT1 at Hex 3BC", 956},
    {"LPT1 at Hex 378", 888},
    {"LPT2 at Hex 278", 632},
    {"COM1", 1},
    {"COM2", 2},
    {"COM3", 3},
    {"COM4", 4},
}};

void PortSelection::activate(const ScannerProfile &profile)
{
    // Stays -1 when no option has DataPort, for example 5.
    selected = -1;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].dataPort == profile.DataPort)
            selected = int(i);
    delayFactor = QString::number(profile.DelayFactor);
}

bool PortSelection::Done(UserPrompts &prompts) const
{
    if (IsNumeric(delayFactor)) {
        const double value = val(delayFactor);
        // "65000" fails, while "64999.5" passes.
        if (value >= 0 && value < 65000)
            return true;
    }
    prompts.show(QStringLiteral("Choose values between 0 and 65000"));
    return false;
}

QString PortSelection::openErrorQuestion(int dataPort)
{
    return QStringLiteral("An error occurred while trying to open COM ") + QString::number(dataPort) +
           QStringLiteral(". Do you want to know more about this error?");
}
