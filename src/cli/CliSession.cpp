/*
 * Brings up one command-line run without a window. The constructor wires the terminal prompts to
 * the program and applies a port override and an event delay. start() first seeds the data
 * directory and stores the install path, then checks that the chosen model's profile exists, and
 * only then runs the window's start-up. The prompts read the install path back from the program's
 * preferences, so they see the value prepareDataDirectory() stored.
 */
#include "cli/CliSession.h"

#include "app/StartUp.h"
#include "base/RunError.h"
#include "profile/InstallDirectory.h"
#include "profile/ProfileFile.h"

#include <QFileInfo>

// The prompts get a function, not a value, because the install path is only set later, by
// prepareDataDirectory().
CliSession::CliSession(const Setup &setup)
    : m_setup(setup), m_prompts([this] { return m_program.preferences().InstallPath; })
{
    m_prompts.assumeYes = setup.assumeYes;
    m_prompts.run = &m_program.run();
    // One device name overrides both the serial and the parallel port; empty leaves the "Ports"
    // settings in force.
    if (!setup.portDevice.isEmpty()) {
        m_serial.setDeviceOverride(setup.portDevice);
        m_parallel.setDeviceOverride(setup.portDevice);
    }
    bool ok = false;
    // Only a whole number above 0 sets the delay; an unset variable, text or 0 keeps the prompts'
    // default.
    const int delay = qEnvironmentVariableIntValue("DIALOOM_CLI_EVENT_DELAY_MS", &ok);
    if (ok && delay > 0)
        m_prompts.eventDelayMs = delay;
}

bool CliSession::prepareDataDirectory()
{
    QString install = m_program.options().installPath.get();
    try {
        // Copies the delivered files into the install path; on a RunError the user is told and the
        // install path is not stored.
        InstallDirectory::seedOnStart(InstallDirectory::findDataDirectory(), install, m_program.settings());
    } catch (const RunError &e) {
        m_prompts.show(QStringLiteral("The delivered files could not be copied to ") + install +
                       QStringLiteral(": ") + e.description());
        return false;
    }
    // Keeps installPath()'s promise of a trailing "/": "/data" becomes "/data/".
    if (!install.endsWith(u'/'))
        install += u'/';
    m_program.preferences().InstallPath = install;
    return true;
}

bool CliSession::start()
{
    if (!prepareDataDirectory())
        return false;
    // An empty model means the last active scanner, so only a named model is checked, as MODEL.dat
    // in the install path.
    if (!m_setup.model.isEmpty() &&
        !QFileInfo::exists(ProfileFile::profilePath(installPath(), m_setup.model))) {
        m_prompts.show(QStringLiteral("There is no profile of the scanner %1 in %2 (%1.dat).")
                           .arg(m_setup.model, installPath()));
        return false;
    }
    StartUp startUp(m_program);
    startUp.model = m_setup.model;
    startUp.openPort = m_setup.openPort;
    // Start-up can succeed yet ask the program to end, which counts as a failure too.
    return startUp.run() && !m_program.run().endRequested();
}
