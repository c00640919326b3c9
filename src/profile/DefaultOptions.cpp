/*
 * Applies a new screen mode to the main window's controls, and saves the delay, lockout, mode and
 * screen defaults as startup settings, asking the user about any error during saving.
 */
#include "profile/DefaultOptions.h"

#include "app/ErrorQuestion.h"
#include "app/Program.h"
#include "app/RunError.h"

void SetScreenSize(Program &program, int screenMode)
{
    program.ScreenMode = std::int16_t(screenMode);
    MainWindowModel &w = program.window;
    // The mode is stored first, then the grid, tab and previous/next controls are rebuilt for it.
    w.InitGridControls(program.ScreenMode);
    w.InitTabControl();
    w.InitPrevNextControls();
}

bool SaveAsDefaultOptions(Program &program)
{
    const std::pair<const char *, std::int16_t> values[] = {
        {"DelayDefault", program.DelayDefault},
        {"LockoutDefault", program.LockoutDefault},
        {"ModeDefault", program.ModeDefault},
        {"ScreenMode", program.ScreenMode},
    };
    try {
        // Each value is saved as decimal text under its own key, so a ScreenMode of 2 is saved as
        // "2". The first failure stops the loop, and later keys keep what was saved before.
        for (const auto &[key, value] : values)
            program.saveStartupSetting(QLatin1String(key), QString::number(value));
    } catch (const RunError &e) {
        // Silence here would let the user believe the defaults were kept.
        askAboutError(
            program.prompts(), e,
            QStringLiteral(
                "An error occurred while saving the default options. Do you want to know more about this error?"),
            QStringLiteral("Settings Error"), UserPrompts::Icon::Question);
        // False tells the caller that not all of the defaults were saved.
        return false;
    }
    return true;
}
