#include "profile/InstallDirectory.h"

#include "base/RunError.h"
#include "base/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(const QString &directory)
{
    const QString clean = QDir::cleanPath(directory);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

// POSIX calls rather than QFile: the errno of the failing call is what maps to
// the classic error number the user is told.
QByteArray readFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RunError::fromErrno(errno, path);
    QByteArray content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw RunError::fromErrno(err, path);
        }
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}

// Writes a file that must not exist yet; false when one is already there. A
// failed write removes the part written, so the next start tries again.
bool writeNewFile(const QString &path, const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(path);
    // 0666 and not the source's mode: an installed read-only copy must become a
    // file the user can save.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw RunError::fromErrno(errno, path);
    }
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(name.constData());
        throw RunError::fromErrno(err, path);
    };
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += n;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        throw RunError::fromErrno(err, path);
    }
    return true;
}

// One directory level at a time, so that a failure names the level that failed.
void makePath(const QString &directory)
{
    const QString clean = QDir::cleanPath(directory);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString partial;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        partial += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (parts[i].isEmpty() || parts[i] == QLatin1String("."))
            continue;
        if (::mkdir(QFile::encodeName(partial).constData(), 0777) != 0 && errno != EEXIST)
            throw RunError::fromErrno(errno, partial);
    }
}

// Copies the delivered files of `from` that `to` lacks, leaving out the names in
// `skip`. Each name offered is added to `handled` once it is in `to`, copied or
// found there, so that a failure midway leaves the names still to do out of it.
QStringList copyMissing(const QString &from, const QString &to, const QStringList &skip, QStringList &handled)
{
    QStringList copied;
    const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!InstallDirectory::isDeliveredFile(name) || skip.contains(name))
            continue;
        if (QFileInfo::exists(to + name) || QFileInfo(to + name).isSymLink()) {
            handled << name;
            continue;
        }
        QByteArray content = readFile(from + name);
        if (QFileInfo(name).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
            content = InstallDirectory::withDefaultPaths(content, to);
        if (writeNewFile(to + name, content))
            copied << name;
        handled << name;
    }
    return copied;
}

const QString kApplication = QStringLiteral("Dialoom");
const QString kSection = QStringLiteral("Install");
const QString kDirectoryKey = QStringLiteral("Directory");
const QString kDeliveredKey = QStringLiteral("DeliveredFiles");
// No file name holds a "/".
constexpr QLatin1Char kSeparator('/');

} // namespace

QString InstallDirectory::perUserPath()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Dialoom"));
}

QStringList InstallDirectory::candidateDataDirectories(const QString &executableDirectory)
{
    QStringList candidates;
    const QString fromEnvironment = qEnvironmentVariable("DIALOOM_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        candidates << withSlash(fromEnvironment);
    candidates << withSlash(executableDirectory + QStringLiteral("/../share/dialoom"));
    return candidates;
}

QStringList InstallDirectory::candidateDataDirectories()
{
    // Without an application object (a library caller before main's), the
    // kernel still knows where the executable is.
    const QString executableDirectory = QCoreApplication::instance()
                                            ? QCoreApplication::applicationDirPath()
                                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return candidateDataDirectories(executableDirectory);
}

QString InstallDirectory::findDataDirectory()
{
    const QStringList candidates = candidateDataDirectories();
    for (const QString &candidate : candidates) {
        const QStringList names = QDir(candidate).entryList(QDir::Files);
        for (const QString &name : names) {
            if (isDeliveredFile(name))
                return candidate;
        }
    }
    return QString();
}

QString InstallDirectory::installedDataDirectory()
{
    const QString found = findDataDirectory();
    return found.isEmpty() ? candidateDataDirectories().constLast() : found;
}

bool InstallDirectory::isDeliveredFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("map"), Qt::CaseInsensitive) == 0;
}

QByteArray InstallDirectory::withDefaultPaths(const QByteArray &profile, const QString &directory)
{
    // The delivered profiles cannot know the user's home; the paths section is
    // label, DatabasePath, label, MapPath right after its header.
    QList<QByteArray> lines = profile.split('\n');
    auto text = [&](qsizetype i) { return lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i]; };
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (text(i) == "[Default Paths Section]") {
            header = i;
            break;
        }
    }
    if (header < 0)
        return profile;
    const QByteArray path = QFile::encodeName(withSlash(directory));
    for (qsizetype i : {header + 2, header + 4}) {
        if (i < lines.size() - 1)
            lines[i] = lines[i].endsWith('\r') ? path + '\r' : path;
    }
    return lines.join('\n');
}

namespace {

// The data directory, ending in "/"; throws when there is none to seed from.
QString checkedDataDirectory(const QString &dataDirectory)
{
    if (dataDirectory.isEmpty())
        throw RunError(RunError::PathNotFound,
                       QStringLiteral("The delivered data files of Dialoom were not found (looked in %1).")
                           .arg(InstallDirectory::candidateDataDirectories().join(QStringLiteral(", "))));
    const QString from = withSlash(dataDirectory);
    if (!QFileInfo(from).isDir())
        throw RunError::fromErrno(ENOENT, from);
    return from;
}

} // namespace

QStringList InstallDirectory::seed(const QString &dataDirectory, const QString &target)
{
    const QString from = checkedDataDirectory(dataDirectory);
    const QString to = withSlash(target);
    makePath(to);
    QStringList handled;
    return copyMissing(from, to, {}, handled);
}

QStringList InstallDirectory::seedOnStart(const QString &dataDirectory, const QString &target,
                                          SettingsStore &settings)
{
    const QString from = checkedDataDirectory(dataDirectory);
    const QString to = withSlash(target);
    // The record belongs to one directory: another one, or this one made anew,
    // starts from nothing.
    QStringList delivered;
    if (QFileInfo(to).isDir() && settings.GetSetting(kApplication, kSection, kDirectoryKey, QString()) == to)
        delivered = settings.GetSetting(kApplication, kSection, kDeliveredKey, QString())
                        .split(kSeparator, Qt::SkipEmptyParts);
    const QStringList before = delivered;
    auto record = [&] {
        delivered.removeDuplicates();
        delivered.sort();
        if (delivered == before)
            return;
        settings.SaveSetting(kApplication, kSection, kDirectoryKey, to);
        settings.SaveSetting(kApplication, kSection, kDeliveredKey, delivered.join(kSeparator));
    };

    QStringList copied;
    try {
        makePath(to);
        copied = copyMissing(from, to, before, delivered);
    } catch (const RunError &) {
        // What was copied stays delivered; the rest is tried again next start.
        try {
            record();
        } catch (const RunError &) {
        }
        throw;
    }
    record();
    return copied;
}
