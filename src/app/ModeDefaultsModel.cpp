/*
 * Checks and saves the mode-defaults editor's rows. Every row is validated before the profile is
 * written, and after a successful write the mode ranges are re-read so that later lookups use the
 * new rows.
 */
#include "app/ModeDefaultsModel.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "base/NumberRules.h"
#include "base/UserPrompts.h"

QStringList ModeDefaultsModel::modes()
{
    // The empty first entry lets a row carry no mode; rowFault accepts only these exact,
    // case-sensitive strings.
    return {QString(), QStringLiteral("AM"), QStringLiteral("NFM"), QStringLiteral("WFM")};
}

void ModeDefaultsModel::activate(Program &program)
{
    ActiveProfile(program).LoadModeDefaultsEditor();
}

QString ModeDefaultsModel::rowFault(int row) const
{
    const Row &r = rows[std::size_t(row)];
    // Messages number rows from 1, so index 2 is reported as "Row 3".
    const QString which = QStringLiteral("Row %1: ").arg(row + 1);
    // A blank limit is allowed; only text that is not a number is refused.
    for (const QString *limit : {&r.lower, &r.upper})
        if (!limit->trimmed().isEmpty() && !IsNumeric(*limit))
            return which + QStringLiteral("\"") + *limit + QStringLiteral("\" is not a frequency in MHz.");
    if (!modes().contains(r.mode))
        return which + QStringLiteral("\"") + r.mode + QStringLiteral("\" is not one of AM, NFM or WFM.");
    // Order is compared only when both limits are numbers, so a row with one blank limit passes.
    if (IsNumeric(r.lower) && IsNumeric(r.upper) && val(r.lower) > val(r.upper))
        return which + QStringLiteral("the lower limit ") + r.lower +
               QStringLiteral(" is above the upper limit ") + r.upper + QStringLiteral(".");
    return QString();
}

bool ModeDefaultsModel::Save(Program &program)
{
    UserPrompts &prompts = program.prompts();
    // A row like these would make every later mode lookup silently wrong.
    for (int row = 0; row < int(rows.size()); ++row) {
        const QString fault = rowFault(row);
        if (!fault.isEmpty()) {
            prompts.show(fault + QStringLiteral(" Nothing was saved."));
            return false;
        }
    }
    ActiveProfile profile(program);
    if (profile.SaveProfile()) {
        prompts.show(QStringLiteral("The default modes have been saved in ") +
                     program.preferences().InstallPath + program.profile().ActiveScanner +
                     QStringLiteral(".dat."));
        profile.ReadModeRanges();
    } else {
        prompts.show(ProfileFile::saveFailedMessage());
    }
    return true;
}
