#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

// A disk under SQLite that fails: while one lives, every store opened afterwards
// whose path begins with a prefix is written through it. The n-th write (counted
// from 1 over those files: database, journal and log alike) and every later one
// fails with the chosen code, as a disk that filled up or a cable that came
// loose does, until the disk is freed again; or the program dies before it. SQLite's own default stays
// registered underneath and comes back when the disk goes.
class FailingDisk
{
public:
    explicit FailingDisk(const QString &pathPrefix, int code = SQLITE_FULL);
    ~FailingDisk();
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

    // Writes from the n-th on fail; 0: none fails.
    void failFrom(int n) { s_failFrom = n; }
    // The program is killed (SIGKILL) just before the n-th write, as when
    // another process ends it; 0: never.
    void killAt(int n) { s_killAt = n; }
    // Room again: later writes go through.
    void free() { s_failFrom = 0; }
    // Writes tried so far (failed ones too).
    int writes() const { return s_writes; }
    // Writes that failed.
    int failed() const { return s_failed; }
    // Times those files were synced to the disk.
    int syncs() const { return s_syncs; }

private:
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags);
    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset);
    static int sync(sqlite3_file *file, int flags);

    static inline QByteArray s_prefix;
    static inline int s_code = SQLITE_FULL;
    static inline int s_failFrom = 0;
    static inline int s_killAt = 0;
    static inline int s_writes = 0;
    static inline int s_failed = 0;
    static inline int s_syncs = 0;
    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    // The VFS's method tables (database and journal files differ), each with
    // its copy whose write is ours.
    struct Methods
    {
        const sqlite3_io_methods *real;
        sqlite3_io_methods ours;
    };
    static inline Methods s_methods[4];
    static const sqlite3_io_methods *realOf(const sqlite3_file *file);
};
