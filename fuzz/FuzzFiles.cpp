/*
 * Gives the fuzz targets one temporary directory and writes each input into it as a named file,
 * aborting the run when either step fails.
 */
#include "FuzzFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace FuzzFiles {

QString directory()
{
    // Created on the first call and shared by every later call.
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

QString write(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = directory() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace FuzzFiles
