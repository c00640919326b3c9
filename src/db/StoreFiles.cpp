#include "db/StoreFiles.h"

#include "base/RunError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Closes a descriptor on every way out.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

void copyStoreFile(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo::exists(to))
        return; // a file copied onto itself is already there

    Descriptor in;
    in.fd = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        throw RunError::fromErrno(errno, from);
    // Written aside in the target's directory and renamed over it when whole:
    // a full disk or a lost permission midway leaves the previous file as it was.
    QByteArray part;
    Descriptor out;
    for (int attempt = 0; out.fd < 0; ++attempt) {
        part = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // 0666 and not the source's mode: an installed read-only template must
        // give a store the user can write.
        out.fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out.fd < 0 && (errno != EEXIST || attempt == 16)) {
            // A directory that exists but takes no new file (a system one) refuses the store.
            const bool refused = errno == ENOENT && QFileInfo(to).absoluteDir().exists();
            throw RunError::fromErrno(refused ? EACCES : errno, to);
        }
    }
    const auto fail = [&](int err, const QString &path) {
        ::unlink(part.constData()); // no half-written store is left behind
        throw RunError::fromErrno(err, path);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, from);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno, to);
            }
            done += put;
        }
    }
    if (::fsync(out.fd) != 0 || ::close(std::exchange(out.fd, -1)) != 0)
        fail(errno, to);
    if (::rename(part.constData(), target.constData()) != 0)
        fail(errno, to);
}
