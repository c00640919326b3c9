/*
 * Puts a VFS in front of SQLite's default so tests can count, fail or kill at chosen writes. The
 * constructor resets the shared static counters, copies the current default VFS, replaces only its
 * name and open, and registers the copy as the new default. open lets the real VFS open each file,
 * then gives files under the prefix a copied method table whose write and sync pass through here.
 * realOf maps a copied table back to its real one. The destructor reinstates the real VFS as
 * default.
 */
#include "support/FailingDisk.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

FailingDisk::FailingDisk(const QString &pathPrefix, int code)
{
    s_prefix = QFile::encodeName(pathPrefix);
    s_code = code;
    s_failFrom = 0;
    s_killAt = 0;
    s_writes = 0;
    s_failed = 0;
    s_syncs = 0;
    for (Methods &m : s_methods)
        m = Methods{nullptr, {}};
    // A null name asks SQLite for the current default VFS.
    s_real = sqlite3_vfs_find(nullptr);
    s_vfs = *s_real;
    s_vfs.zName = "failing-disk";
    s_vfs.pNext = nullptr;
    s_vfs.xOpen = &FailingDisk::open;
    // The second argument makes this the default, so connections that name no VFS open through it.
    sqlite3_vfs_register(&s_vfs, 1);
}

FailingDisk::~FailingDisk()
{
    sqlite3_vfs_unregister(&s_vfs);
    sqlite3_vfs_register(s_real, 1);
}

int FailingDisk::open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = s_real->xOpen(s_real, name, file, flags, outFlags);
    // Files that failed to open, nameless temporary files and files left with no methods pass
    // untouched.
    if (rc != SQLITE_OK || !name || !file->pMethods || !QByteArray(name).startsWith(s_prefix))
        return rc;
    // One copy per distinct real table: the first empty slot records a new table, and later files
    // with the same table reuse its copy.
    for (Methods &m : s_methods) {
        if (!m.real) {
            m.real = file->pMethods;
            m.ours = *m.real;
            m.ours.xWrite = &FailingDisk::write;
            m.ours.xSync = &FailingDisk::sync;
        }
        if (m.real == file->pMethods) {
            file->pMethods = &m.ours;
            return rc;
        }
    }
    ADD_FAILURE() << "more method tables than expected: " << name;
    return rc;
}

int FailingDisk::write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    ++s_writes;
    // The kill is checked before the failure, so with both at the same n the process dies.
    if (s_killAt > 0 && s_writes == s_killAt)
        std::raise(SIGKILL);
    if (s_failFrom > 0 && s_writes >= s_failFrom) {
        ++s_failed;
        return s_code;
    }
    return realOf(file)->xWrite(file, data, amount, offset);
}

int FailingDisk::sync(sqlite3_file *file, int flags)
{
    ++s_syncs;
    return realOf(file)->xSync(file, flags);
}

const sqlite3_io_methods *FailingDisk::realOf(const sqlite3_file *file)
{
    for (const Methods &m : s_methods)
        if (file->pMethods == &m.ours)
            return m.real;
    // A table that is not one of the copies is taken as real.
    return file->pMethods;
}
