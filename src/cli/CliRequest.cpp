/*
 * Turns a file name from the command line into an absolute path under the request's working
 * directory.
 */
#include "cli/CliRequest.h"

#include <QDir>

QString CliRequest::path(const QString &name) const
{
    return QDir(workingDirectory).absoluteFilePath(name);
}
