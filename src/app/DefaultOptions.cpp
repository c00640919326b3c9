/*
 * Applies a chosen screen mode to the main window, and writes the current transfer defaults and
 * screen mode to the stored options, asking the user about a write failure.
 */
#include "app/DefaultOptions.h"

#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"

void SetScreenSize(Program &program, int screenMode)
{
    // The mode is stored first, narrowed to 16 bits, because the grid layout below reads it back
    // from the preferences.
    program.preferences().ScreenMode = std::int16_t(screenMode);
    MainWindowModel &w = program.window;
    w.InitGridControls(program.preferences().ScreenMode);
    w.InitTabControl();
    w.InitPrevNextControls();
}

bool SaveAsDefaultOptions(Program &program)
{
    Options &options = program.options();
    // Each option is paired with its current preference value and written in this order, so a
    // failure leaves the earlier ones written and the later ones unchanged.
    const std::pair<Setting<std::int16_t> *, std::int16_t> values[] = {
        {&options.delayDefault, program.preferences().DelayDefault},
        {&options.lockoutDefault, program.preferences().LockoutDefault},
        {&options.modeDefault, program.preferences().ModeDefault},
        {&options.screenMode, program.preferences().ScreenMode},
    };
    try {
        for (const auto &[setting, value] : values)
            setting->set(value);
    } catch (const RunError &e) {
        // Silence here would let the user believe the defaults were kept.
        askAboutError(
            program.prompts(), e,
            QStringLiteral(
                "An error occurred while saving the default options. Do you want to know more about this error?"),
            QStringLiteral("Settings Error"), UserPrompts::Icon::Question);
        return false;
    }
    return true;
}
