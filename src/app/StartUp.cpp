/*
 * Takes the program from launch to a working main window, with each step reporting its own
 * failure. run() first reads the install directory and the active model, then reads the profile
 * section by section, opens the serial port and the default databases, and lays out the window.
 * Every fatal path goes through end(), which shows its message, requests an end on the program and
 * returns false, so callers can simply `return end(...)`. Between steps, run() checks
 * endRequested() so that an end requested anywhere stops the rest. BuildScannerMenu is independent
 * of run() and only reads the install directory.
 */
#include "app/StartUp.h"

#include "app/ActiveProfile.h"
#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "keypad/SerialPort.h"
#include "profile/InstallDirectory.h"
#include "profile/PortSelection.h"
#include "profile/ProfileFile.h"
#include "store/ChannelMap.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Built once, at static initialisation, and used as the title of every start-up question.
const QString kInitializationError = initializationErrorTitle();

} // namespace

StartUp::StartUp(Program &program) : m_program(program) {}

QString StartUp::defaultInstallPath()
{
    return InstallDirectory::perUserPath();
}

bool StartUp::end(const QString &message)
{
    // An empty message ends the program without showing anything.
    if (!message.isEmpty())
        m_program.prompts().show(message);
    m_program.run().requestEnd();
    return false;
}

bool StartUp::readInstallPath()
{
    QString path = m_program.options().installPath.get();
    // The trailing slash lets later code join the directory and a name directly, e.g.
    // "/data/dialoom" + "PRO2032" + ".dat".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    m_program.preferences().InstallPath = path;
    // InstallPath is stored before this check, so the failure message path still sees it.
    if (!QDir::setCurrent(path))
        return end(QStringLiteral(
            "An error occurred while trying to get the default path from the registry. The program must exit."));
    return true;
}

bool StartUp::checkProfileFile()
{
    const QString install = m_program.preferences().InstallPath;
    const QString model = m_program.profile().ActiveScanner;
    if (QFileInfo::exists(ProfileFile::profilePath(install, model)))
        return true;
    const QString head = QStringLiteral("Dialoom determined that the Active Scanner Model should be ") +
                         model + QStringLiteral(", but could not find ") + install + model +
                         QStringLiteral(".dat.");
    // PRO2032 is the fallback model, so a missing PRO2032.dat has nothing to fall back to and ends
    // the program.
    if (model == QLatin1String("PRO2032"))
        return end(
            head +
            QStringLiteral(
                " If your scanner is not a PRO2032, you must place your scanner's .dat file AND PRO2032.dat. Once you have successfuly run the program, you can set your scanner as the active scanner and remove PRO2032 from the install directory if you do not want it shown on the menu."));
    // The fallback is also written to the settings, so the next launch starts with PRO2032.
    if (QFileInfo::exists(ProfileFile::profilePath(install, QStringLiteral("PRO2032")))) {
        m_program.prompts().show(
            head +
            QStringLiteral(
                " PRO2032 will be used as the default. You can edit it or place your scanner's .dat file in the install directory and restart Dialoom."));
        m_program.profile().ActiveScanner = QStringLiteral("PRO2032");
        m_program.options().lastActiveScanner.set(m_program.profile().ActiveScanner);
    }
    // Otherwise the keyboard map fails next and offers the editor.
    return true;
}

bool StartUp::readKeyboardMapOrEnd()
{
    ActiveProfile profile(m_program);
    // Each failed read asks the user again. Yes opens the editor, if one is set, and retries. Any
    // other answer ends the program. If an end was requested meanwhile, the loop stops without
    // asking.
    while (!profile.ReadKeyboardMap()) {
        if (m_program.run().endRequested())
            return false;
        const auto answer = m_program.prompts().ask(
            QStringLiteral("Do you want to run the configuration utility to try to manually fix this error?"),
            kInitializationError, UserPrompts::Buttons::YesNo, UserPrompts::Icon::Question);
        if (answer != UserPrompts::Answer::Yes)
            return end(QStringLiteral("       The program must end."));
        if (openKeySetupEditor)
            openKeySetupEditor();
    }
    // A successful read still fails if an end was requested during it, for example from the
    // editor.
    return !m_program.run().endRequested();
}

void StartUp::openSerialPort()
{
    SerialPort &serial = m_program.serial();
    // Each statement that fails is reported and start-up goes on with the next.
    auto guarded = [this](const std::function<void()> &statement) {
        try {
            statement();
        } catch (const RunError &e) {
            askAboutError(m_program.prompts(), e,
                          PortSelection::openErrorQuestion(m_program.profile().DataPort),
                          kInitializationError);
        }
    };
    // Only a DataPort below 5 is set and opened, and only while openPort is true. The line
    // settings below are applied in either case.
    if (openPort && m_program.profile().DataPort < 5) {
        guarded([&] { serial.setCommPort(m_program.profile().DataPort); });
        guarded([&] { serial.open(); });
    }
    if (m_program.profile().ActiveScanner == QLatin1String("PRO64")) {
        const Options &options = m_program.options();
        const QString line = options.pro64LineSettings();
        guarded([&] { serial.setSettings(line); });
        guarded([&] { m_program.preferences().SerialDelay = options.pro64SerialDelay.get(); });
    } else {
        guarded([&] { serial.setSettings(QStringLiteral("9600,N,8,1")); });
    }
    // Set even when the port steps failed, e.g. "PRO2032 Programming Panel".
    m_program.window.caption = m_program.profile().ActiveScanner + QStringLiteral(" Programming Panel");
}

bool StartUp::finishWindow()
{
    Program &p = m_program;
    MainWindowModel &w = p.window;
    try {
        const Options &options = p.options();
        // The defaults are copied from the settings. A RunError here or in the window steps ends
        // the program with the database message.
        p.preferences().DelayDefault = options.delayDefault.get();
        p.preferences().LockoutDefault = options.lockoutDefault.get();
        p.preferences().ModeDefault = options.modeDefault.get();
        p.preferences().ScreenMode = options.screenMode.get();

        w.showFirstPage();
        // Lets the first page paint before the grid and tabs are set up.
        p.prompts().processEvents();

        // The delivered default map is shown read-only; the same test as the map commands'.
        w.channelGridEditable = ChannelMap::isMapOpen(p.stores(), p.preferences());
        w.channelGridFirstColumnLocked = true;

        // Models with bank-prefixed channels get captions "Bank 0" to "Bank 9"; the others get
        // "Bank 1" to "Bank 10".
        for (int i = 0; i < 10; ++i)
            w.bankTabCaptions[i] =
                QStringLiteral("Bank ") + QString::number(p.profile().bankPrefixedChannels() ? i : i + 1);
        w.selectedBankTab = 0;
        w.notify();
        p.prompts().processEvents();
    } catch (const RunError &) {
        return end(
            QStringLiteral("Error During Initialization. Check to make sure that Default.mdb is in the ") +
            p.preferences().InstallPath +
            QStringLiteral(" directory. Also check to make sure that Default.map is in that directory."));
    }
    return true;
}

bool StartUp::run()
{
    if (!readInstallPath())
        return false;

    try {
        // An empty model falls back to the last active one saved in the settings.
        m_program.profile().ActiveScanner =
            model.isEmpty() ? m_program.options().lastActiveScanner.get() : model;
        // Reset on every run, including a switch of model.
        m_program.stores().CopiedBank = -1;
        if (!checkProfileFile())
            return false;
        if (!readKeyboardMapOrEnd())
            return false;
        // These sections are read only after the keyboard map has been read. A RunError from any
        // of them is reported and ends the program.
        ActiveProfile profile(m_program);
        profile.ReadPanelLayout();
        profile.LoadModeDefaultsEditor();
        profile.ReadModeRanges();
        profile.ReadDefaultPaths();
    } catch (const RunError &e) {
        askAboutError(
            m_program.prompts(), e,
            QStringLiteral(
                "An error occurred while initializing from the registry. Do you want to know more about this error?"),
            kInitializationError);
        return end(QStringLiteral("The program must exit."));
    }
    if (m_program.run().endRequested())
        return false;

    // Never fails start-up: port errors are only reported.
    openSerialPort();

    ActiveProfile(m_program).OpenDefaultDatabases();
    if (m_program.run().endRequested())
        return false;

    return finishWindow();
}

void StartUp::BuildScannerMenu()
{
    QDir dir(m_program.preferences().InstallPath);
    // Plain files only, sorted by name.
    const QStringList files = dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        m_program.prompts().show(
            QStringLiteral("You must have at least one \".dat\" file in the install directory."));
        return;
    }
    QStringList models;
    for (const QString &file : files) {
        // The template is skipped whatever its case. The model name is the part before the first
        // dot, so "PRO2032.dat" gives "PRO2032".
        if (file.compare(QLatin1String("TEMPLATE.DAT"), Qt::CaseInsensitive) == 0)
            continue;
        models << file.section(QLatin1Char('.'), 0, 0);
    }
    // When only the template exists, the previous list stays, but the window is still notified.
    if (!models.isEmpty())
        m_program.window.scannerModels = models;
    m_program.window.notify();
}
