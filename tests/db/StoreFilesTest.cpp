/*
 * Tests copyStoreFile. A copy must reproduce the source bytes over a longer existing target, leave
 * the target writable even when the source is read-only, and lose nothing when a file is copied
 * onto itself. Failures must throw RunError carrying the file number for a missing source, a
 * missing directory, or a target that cannot be written. Two helpers read and write whole files.
 */
#include "db/StoreFiles.h"
#include "base/RunError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing target compares unequal
    // to any real content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A fatal assertion here ends only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StoreFilesTest, CopyIsAByteCopyThatReplacesTheTargetAndCanBeWritten)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("template.mdb"));
    const QString to = dir.filePath(QStringLiteral("mine.mdb"));
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7));
    write(from, bytes);
    QFile::setPermissions(from, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); // as installed
    // The target is longer than the source, so a copy that did not truncate would leave trailing
    // 'x' bytes and fail the comparison.
    write(to, QByteArray(300000, 'x'));

    copyStoreFile(from, to);
    EXPECT_EQ(contents(to), bytes);
    // The target must end up writable even though the source was made read-only.
    EXPECT_TRUE(QFile::permissions(to) & QFile::WriteOwner);
    EXPECT_EQ(contents(from), bytes);

    copyStoreFile(to, to); // onto itself: nothing is lost
    EXPECT_EQ(contents(to), bytes);
}

TEST(StoreFilesTest, FailuresRaiseTheClassicFileNumbers)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("template.mdb"));
    write(from, "store");
    const struct
    {
        QString from;
        QString to;
        int number;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.mdb")), dir.filePath(QStringLiteral("new.mdb")),
         RunError::FileNotFound},
        {from, dir.filePath(QStringLiteral("no/such/dir/new.mdb")), RunError::PathNotFound},
        {from, QStringLiteral("/proc/version"), RunError::PermissionDenied},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        try {
            copyStoreFile(c.from, c.to);
            ADD_FAILURE() << "no error";
        } catch (const RunError &e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
        }
    }
    // None of the failed copies may leave the new target file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.mdb"))));
}

} // namespace
