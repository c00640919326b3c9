/*
 * Builds run errors whose description is also the what() text, and maps errno values from file
 * calls to the classic numbers, adding the path in parentheses when one is given.
 */
#include "base/RunError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

RunError::RunError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{}

RunError RunError::fromErrno(int err, const QString &path)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    const QString where = path.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(path);
    switch (err) {
    case ENOENT:
        // ENOENT is File not found only when the file's directory exists; for /no/such/dir/x.dat
        // it falls through to Path not found. An empty path is always File not found.
        if (path.isEmpty() || QFileInfo(path).absoluteDir().exists())
            return RunError(FileNotFound, QStringLiteral("File not found") + where);
        [[fallthrough]]; // the directory itself is missing
    case ENOTDIR: return RunError(PathNotFound, QStringLiteral("Path not found") + where);
    case EEXIST: return RunError(FileAlreadyExists, QStringLiteral("File already exists") + where);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the largest file the file system takes: no room all the same
        return RunError(DiskFull, QStringLiteral("Disk full") + where);
    case EACCES:
    case EPERM:
    case EROFS: return RunError(PermissionDenied, QStringLiteral("Permission denied") + where);
    // Only unlisted errno values carry the system's strerror text.
    default: return RunError(PathFileAccess, QStringLiteral("Path/File access error: ") + reason + where);
    }
}

QString RunError::diskFullText()
{
    return QStringLiteral("The disk is full.");
}

QString RunError::permissionDeniedText()
{
    return QStringLiteral("Permission Denied - The file may already exist.");
}
