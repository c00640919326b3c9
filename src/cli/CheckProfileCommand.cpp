/*
 * Runs the check-profile command: read() tells a model from a file, and run() points the profile
 * and preferences at that profile, runs the start-up readers and the keyboard audit, and fails if
 * any of them showed a prompt, else prints a summary.
 */
#include "cli/CheckProfileCommand.h"

#include "cli/CliSession.h"
#include "profile/KeyboardAudit.h"
#include "profile/KeyboardMap.h"
#include "profile/ModeDefaults.h"
#include "profile/PanelLayout.h"
#include "profile/ProfileFile.h"
#include "profile/ScannerProfile.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// Joins the non-empty steps of a 25-slot sequence with single blanks; a sequence with no steps
// prints nothing after its label.
QString steps(const std::array<QString, 25> &sequence)
{
    QStringList names;
    for (const QString &step : sequence)
        if (!step.isEmpty())
            names << step;
    return names.join(u' ');
}

} // namespace

CheckProfileCommand::CheckProfileCommand()
    : Command(QStringLiteral("check-profile"),
              QStringLiteral("Read a scanner profile as start-up reads it and tell what is wrong with it."))
{
    addArgument(QStringLiteral("PROFILE"),
                QStringLiteral("A model of the data directory (PRO2032) or a profile file (PRO2032.dat)."),
                QStringLiteral("MODEL|FILE.dat"));
}

void CheckProfileCommand::read(const QCommandLineParser &parser, CliRequest &request) const
{
    const QString given = arguments(parser, 1).first();
    // A name with a directory or the .dat extension is a file; anything else a model.
    if (given.contains(u'/') || given.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        request.file = request.path(given);
    else
        request.name = given;
}

int CheckProfileCommand::run(const CliRequest &request) const
{
    const bool isFile = !request.file.isEmpty();
    const QString &file = request.file;

    CliSession session(CliSession::Setup{});
    if (!session.prepareDataDirectory())
        return Failure;
    ScannerProfile profile;
    Preferences preferences = session.program().preferences();
    if (isFile) {
        // For a file, its own directory becomes the install path and its name without the last
        // extension the model, so dir/PRO2032.dat looks for PRO2032 in dir/.
        preferences.InstallPath = QFileInfo(file).absolutePath() + u'/';
        profile.ActiveScanner = QFileInfo(file).completeBaseName();
    } else {
        profile.ActiveScanner = request.name;
    }
    // The path is built from install path and model in both cases, so a file argument is checked
    // the same way a model is.
    const QString path = ProfileFile::profilePath(preferences.InstallPath, profile.ActiveScanner);
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("There is no profile %1.").arg(path));

    TerminalPrompts &prompts = session.prompts();
    ProfileFile reader(profile, preferences, prompts);
    // Problems are not collected: the readers and the audit report through the prompts, so any
    // change in the shown count between here and the check below fails the command.
    const int before = prompts.shownCount();
    // When ReadKeyboardMap returns false the other readers are skipped and only the shown count
    // decides.
    if (reader.ReadKeyboardMap()) {
        // panel, modes and keys are filled only to run the readers; nothing of them is printed.
        PanelLayout panel;
        reader.ReadPanelLayout(panel);
        ModeDefaults modes;
        reader.LoadModeDefaults(modes);
        reader.ReadModeRanges();
        reader.ReadDefaultPaths();
        reader.ReadDatabases();
        KeyboardMap keys;
        AuditKeyboardMap(keys, profile, path, prompts);
    }
    if (prompts.shownCount() != before)
        return fail(QStringLiteral("%1 cannot be used as it is.").arg(path));

    int named = 0;
    for (int i = 0; i < 56; ++i)
        named += profile.KeyName[size_t(i)].isEmpty() ? 0 : 1;
    // Ports 1 to 4 print as COM1 to COM4; any other value, 0 included, prints as a parallel port
    // at that number.
    const QString port = profile.DataPort >= 1 && profile.DataPort <= 4
                             ? QStringLiteral("COM%1").arg(profile.DataPort)
                             : QStringLiteral("parallel port at %1").arg(profile.DataPort);
    const QStringList summary{
        QStringLiteral("Profile: %1").arg(path),
        QStringLiteral("Model: %1").arg(profile.ActiveScanner),
        QStringLiteral("Banks: %1, channels: %2").arg(profile.NumberOfBanks).arg(profile.NumberOfChannels),
        QStringLiteral("Keys: %1 named").arg(named),
        QStringLiteral("Channel sequence: %1").arg(steps(profile.ChannelSequence)),
        QStringLiteral("Scan sequence: %1").arg(steps(profile.ScanSequence)),
        QStringLiteral("Priority sequence: %1").arg(steps(profile.PrioritySequence)),
        QStringLiteral("Mode, priority, lockout, delay keys: %1, %2, %3, %4")
            .arg(profile.ModeKey, profile.PriorityKey, profile.LockoutKey, profile.DelayKey),
        QStringLiteral("Port: %1, delay factor %2").arg(port).arg(profile.DelayFactor),
    };
    std::fputs((summary.join(u'\n') + u'\n').toLocal8Bit().constData(), stdout);
    return Success;
}
