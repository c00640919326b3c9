#include "app/ScannerConfiguration.h"

#include "app/Program.h"
#include "app/StartUp.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "keypad/SerialPort.h"
#include "profile/ProfileFile.h"
#include "store/CommandLock.h"
#include "store/GetFileName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The classic number for a name the file system cannot take.
constexpr int InvalidName = 3044;

// Characters no profile name may hold: the directory separators, the dot that
// starts the extension (the model list cuts names at the first dot), and what
// the file chooser's wildcards and the old platform's names refuse.
bool isForbidden(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("/\\.*?:\"<>|").contains(c);
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting a failed close (a late write error).
    int release()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

} // namespace

ScannerConfiguration::ScannerConfiguration(Program &program) : m_program(program) {}

void ScannerConfiguration::unloadProfile()
{
    Program &p = m_program;
    p.controlPanel.unload();
    p.modeDefaults.unload();
    // The audit loads the key setup editor's copy and keeps it: a later save
    // would write the old model's keys into the new profile.
    p.keySetup.unload();
    p.profile().KeyName.fill(QStringLiteral("/"));
    for (auto *sequence :
         {&p.profile().ChannelSequence, &p.profile().ScanSequence, &p.profile().PrioritySequence}) {
        sequence->fill(QString());
        (*sequence)[0] = QStringLiteral(";");
    }
    p.profile().ModeRanges.fill(ModeRange());
    p.profile().PanelRows = p.profile().PanelColumns = p.profile().PanelKeyCount = 0;
    // Nothing of the next profile is read yet: a save keeps its file's values.
    p.profile().profileRead = {};
}

bool ScannerConfiguration::SwitchConfiguration(const QString &name)
{
    Program &p = m_program;
    // Start-up lets events run: nothing else may start meanwhile.
    CommandLock lock(p.window, p.prompts());
    try {
        // Saved first: a settings file that cannot be written leaves the
        // active configuration as it was.
        p.options().lastActiveScanner.set(name);
        SerialPort &serial = p.serial();
        if (p.profile().DataPort < 5 && serial.isOpen())
            serial.close();
    } catch (const RunError &e) {
        askAboutError(
            p.prompts(), e,
            QStringLiteral(
                "An error occurred while trying to select a new scanner configuration. Do you want to know more about this error?"),
            QStringLiteral("Configuration Error"), UserPrompts::Icon::Question);
        return false;
    }
    unloadProfile();
    p.profile().ActiveScanner = name;
    StartUp startUp(p);
    startUp.openKeySetupEditor = openKeySetupEditor;
    return startUp.run();
}

QString ScannerConfiguration::nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("You did not enter a valid name for the new Scanner Configuration.");
    // Compared without case: the model list never shows a "TEMPLATE.DAT".
    switch (judgeNewFileName(name)) {
    case NewFileName::Reserved:
        return QStringLiteral("You cannot create a configuration file named template. Try a different name.");
    case NewFileName::NotAFileName: return copyFailureMessage(InvalidName, QString(), name);
    case NewFileName::Valid: break;
    }
    for (const QChar c : name)
        if (isForbidden(c))
            return copyFailureMessage(InvalidName, QString(), name);
    bool blank = false;
    for (const QChar c : name)
        blank = blank || c.isSpace();
    if (name.size() > 8 || blank)
        return QStringLiteral("Name must be 8 characters or less with no spaces (e.g. PRO2032).");
    return QString();
}

QString ScannerConfiguration::copyFailureMessage(int number, const QString &installPath, const QString &name)
{
    switch (number) {
    case RunError::DiskFull: return RunError::diskFullText();
    case RunError::FileAlreadyExists:
        return QStringLiteral("The file ") + installPath + name + QStringLiteral(" already exists.");
    case RunError::FileNotFound:
        return QStringLiteral("The file \"template.dat\" could not be found in the ") + installPath +
               QStringLiteral(" directory.");
    case RunError::PermissionDenied: return RunError::permissionDeniedText();
    case RunError::PathFileAccess: return QStringLiteral("Path or File Error");
    case RunError::PathNotFound: return QStringLiteral("Path not found.");
    case InvalidName: return name + QStringLiteral(" is an invalid name");
    default:
        return QStringLiteral("Error creating new .dat file - Error Number ") + QString::number(number) +
               QStringLiteral(".");
    }
}

void ScannerConfiguration::copyTemplate(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw RunError::fromErrno(errno, from);
    // O_EXCL: an existing profile of that name is never replaced.
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0)
        throw RunError::fromErrno(errno, to);
    try {
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
            if (got < 0)
                throw RunError::fromErrno(errno, from);
            if (got == 0)
                break;
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::write(out.get(), buffer + done, std::size_t(got - done));
                if (put < 0)
                    throw RunError::fromErrno(errno, to);
                done += put;
            }
        }
        if (out.release() != 0)
            throw RunError::fromErrno(errno, to);
    } catch (const RunError &) {
        ::unlink(target.constData());
        throw;
    }
}

bool ScannerConfiguration::CreateConfiguration()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    const QString name = prompts.inputBox(
        QStringLiteral(
            "Enter a name for the new Scanner Configuration. Name must be 8 characters or less with no spaces (e.g. PRO2032)."),
        QStringLiteral("Create New Scanner Configuration"), QString());
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        prompts.show(refusal);
        return false;
    }
    // The copy and the start-up after it let events run.
    CommandLock lock(p.window, p.prompts());
    const QString install = p.preferences().InstallPath;
    try {
        if (QFileInfo::exists(ProfileFile::profilePath(install, name)))
            throw RunError(RunError::FileAlreadyExists, install + name);
        copyTemplate(ProfileFile::profilePath(install, QStringLiteral("template")),
                     install + name + QStringLiteral(".dat"));
    } catch (const RunError &e) {
        prompts.show(copyFailureMessage(e.number(), install, name));
        return false;
    }
    prompts.processEvents();

    const bool done = SwitchConfiguration(name);
    if (!p.run().endRequested())
        StartUp(p).BuildScannerMenu();
    return done;
}
