#include "db/StoreFiles.h"

#include "base/RunError.h"

#include <QFile>
#include <QFileInfo>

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
    if (::unlink(target.constData()) != 0 && errno != ENOENT)
        throw RunError::fromErrno(errno, to);
    Descriptor out;
    out.fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out.fd < 0)
        throw RunError::fromErrno(errno, to);

    const auto fail = [&](int err, const QString &path) {
        ::unlink(target.constData()); // no half-written store is left behind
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
}
