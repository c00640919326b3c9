#include "profile/KeyboardAudit.h"

#include "app/Program.h"
#include "app/RunError.h"
#include "app/UserPrompts.h"

#include <algorithm>

bool AuditKeyboardMap(Program &program)
{
    KeySetupModel &editor = program.keySetup;
    try {
        if (!editor.loaded)
            editor.load(program);

        const QStringList placeholders = {QStringLiteral("Enter Frequency"), QStringLiteral("Enter Channel"),
                                          QStringLiteral("Pause100mS")};
        // The texts name 54 boxes because the editor shows only positions 0 to 53.
        const struct
        {
            const QStringList &steps;
            const char *ending;
        } lists[] = {
            {editor.channelSequence,
             " in your channel sequence cannot be found in any of the 54 keyname boxes in the "
             "matrix. Please reprogram the Channel Sequence."},
            {editor.scanSequence,
             " in your scan sequence cannot be found in any of the 54 keyname boxes in the "
             "matrix. Please reprogram the Scan Range Sequence."},
            {editor.prioritySequence,
             " in your PRIORITY sequence cannot be found in any of the 54 keyname boxes in "
             "the matrix. Please reprogram the Priority Sequence."},
        };
        for (const auto &list : lists) {
            for (const QString &step : list.steps) {
                if (placeholders.contains(step))
                    continue;
                if (std::find(editor.keyNames.begin(), editor.keyNames.end(), step) != editor.keyNames.end())
                    continue;
                program.prompts().show(QStringLiteral("The keyword ") + step + QLatin1String(list.ending));
                return false;
            }
        }
        return true;
    } catch (const RunError &) {
        program.prompts().show(QStringLiteral("There was an unidentified error while auditing your keyboard "
                                              "map. Please check your settings pr load "
                                              "the default keyboard map and start again."));
        return false;
    }
}
