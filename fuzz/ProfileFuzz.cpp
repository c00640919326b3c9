// A whole profile file through the readers start-up runs, in its order, then
// the databases section, the key setup editor's load and audit, and a save
// followed by a second reading of what was saved.
#include "FuzzFiles.h"
#include "SilentPrompts.h"
#include "base/RunError.h"
#include "base/SettingsStore.h"
#include "profile/KeyboardAudit.h"
#include "profile/KeyboardMap.h"
#include "profile/ModeDefaults.h"
#include "profile/Options.h"
#include "profile/PanelLayout.h"
#include "profile/Preferences.h"
#include "profile/ProfileFile.h"
#include "profile/ScannerProfile.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Reading
{
    ScannerProfile profile;
    PanelLayout panel;
    ModeDefaults modes;
};

void readAll(ProfileFile &file, Reading &r)
{
    if (!file.ReadKeyboardMap())
        return; // start-up ends here
    file.ReadPanelLayout(r.panel);
    // The keypad holds exactly the buttons its counts give.
    if (r.panel.loaded && (r.panel.captions.size() != r.profile.PanelKeyCount ||
                           r.panel.visible.size() != r.panel.captions.size()))
        std::abort();
    file.LoadModeDefaults(r.modes);
    file.ReadModeRanges();
    file.ReadDefaultPaths();
    try {
        if (const auto databases = file.ReadDatabases()) {
            if (databases->database)
                file.storePath(databases->database->file);
            if (databases->map)
                file.storePath(databases->map->file);
        }
    } catch (const RunError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString model = QStringLiteral("FUZZ");
    FuzzFiles::write(model + QStringLiteral(".dat"), data, size);

    SilentPrompts prompts;
    Preferences preferences;
    preferences.InstallPath = FuzzFiles::directory() + QLatin1Char('/');
    Reading first;
    first.profile.ActiveScanner = model;
    ProfileFile file(first.profile, preferences, prompts);
    readAll(file, first);

    KeyboardMap editor;
    try {
        editor.loadFrom(first.profile, file.path());
    } catch (const RunError &) {
    }
    sequenceFault(editor);

    SettingsStore store(FuzzFiles::directory() + QStringLiteral("/settings"));
    Options options(store);
    if (file.SaveProfile(editor, first.panel, first.modes, options)) {
        Reading second;
        second.profile.ActiveScanner = model;
        ProfileFile again(second.profile, preferences, prompts);
        readAll(again, second);
    }
    return 0;
}
