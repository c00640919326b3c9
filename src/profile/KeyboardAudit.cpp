/*
 * Checks the editor's three sequences before a profile is saved. listFault is the shared test for
 * length and empty steps; sequenceFault runs it alone, while AuditKeyboardMap runs it on each list
 * in turn and also requires every step to be a placeholder or the text of a key-name box. Both
 * stop at the first fault, so the user sees one message at a time, ending with reprogramAdvice for
 * that sequence. AuditKeyboardMap first fills an editor that was never loaded from the profile.
 */
#include "profile/KeyboardAudit.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "profile/KeyboardMap.h"
#include "profile/ScannerProfile.h"

#include <algorithm>

namespace {

// A sequence holds at most 24 steps: its terminator must fit in entry 24.
constexpr int MaxSteps = 24;

// Returns the first fault of one list, or an empty string. Length is tested before empty steps, so
// an overlong list is reported as too long even when it also has empty steps. Example: 25 channel
// steps give "Your channel sequence has 25 steps, but a sequence can hold at most 24. Please
// reprogram the Channel Sequence."
QString listFault(const QStringList &steps, const SequenceNames &names)
{
    const QString again = reprogramAdvice(names);
    if (steps.size() > MaxSteps)
        return QStringLiteral("Your %1 has %2 steps, but a sequence can hold at most %3.")
                   .arg(QLatin1String(names.name))
                   .arg(steps.size())
                   .arg(MaxSteps) +
               again;
    // Steps are numbered from 1 for the user, so an empty first entry is reported as step 1.
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].isEmpty())
            return QStringLiteral("Step %1 of your %2 is empty.").arg(i + 1).arg(QLatin1String(names.name)) +
                   again;
    return QString();
}

} // namespace

QString sequenceFault(const KeyboardMap &editor)
{
    // Same order as sequenceNames, so index s pairs each list with its names.
    const QStringList *lists[] = {&editor.channelSequence, &editor.scanSequence, &editor.prioritySequence};
    for (std::size_t s = 0; s < std::size(lists); ++s) {
        const QString fault = listFault(*lists[s], sequenceNames[s]);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

bool AuditKeyboardMap(KeyboardMap &editor, const ScannerProfile &profile, const QString &profilePath,
                      UserPrompts &prompts)
{
    try {
        // An editor that was never opened is filled from the profile here. A RunError from this
        // read is caught below and reported as the unidentified error.
        if (!editor.loaded) {
            editor.clear();
            editor.loadFrom(profile, profilePath);
        }

        // These step names pass without any matching box.
        const QStringList placeholders = {QStringLiteral("Enter Frequency"), QStringLiteral("Enter Channel"),
                                          QStringLiteral("Pause100mS")};
        // The texts name 54 boxes because the editor shows only positions 0 to 53.
        const struct
        {
            const QStringList &steps;
            const char *ending;
        } lists[] = {
            {editor.channelSequence,
             " in your channel sequence cannot be found in any of the 54 keyname boxes in the matrix. Please reprogram the Channel Sequence."},
            {editor.scanSequence,
             " in your scan sequence cannot be found in any of the 54 keyname boxes in the matrix. Please reprogram the Scan Range Sequence."},
            {editor.prioritySequence,
             " in your PRIORITY sequence cannot be found in any of the 54 keyname boxes in the matrix. Please reprogram the Priority Sequence."},
        };
        for (std::size_t s = 0; s < std::size(lists); ++s) {
            const auto &list = lists[s];
            // The capacity check runs before the box lookup, so an overlong list is reported even
            // when all its steps name real boxes.
            const QString fault = listFault(list.steps, sequenceNames[s]);
            if (!fault.isEmpty()) {
                prompts.show(fault);
                return false;
            }
            for (const QString &step : list.steps) {
                if (placeholders.contains(step))
                    continue;
                // Searches all 56 boxes, including positions the editor does not show. listFault
                // has already rejected empty steps, so an empty box can never match.
                if (std::find(editor.keyNames.begin(), editor.keyNames.end(), step) != editor.keyNames.end())
                    continue;
                prompts.show(QStringLiteral("The keyword ") + step + QLatin1String(list.ending));
                return false;
            }
        }
        return true;
    } catch (const RunError &) {
        // Any RunError raised during the audit ends in this single message and a false result.
        prompts.show(QStringLiteral(
            "There was an unidentified error while auditing your keyboard map. Please check your settings pr load the default keyboard map and start again."));
        return false;
    }
}

// Starts with a space so that it can follow a sentence's full stop directly, as in " Please
// reprogram the Scan Range Sequence.".
QString reprogramAdvice(const SequenceNames &names)
{
    return QStringLiteral(" Please reprogram the ") + QLatin1String(names.reprogram) + QLatin1Char('.');
}
