#include "profile/InstallDirectory.h"

#include "base/RunError.h"
#include "base/SettingsStore.h"
#include "data/DeliveredProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

const QString dataDirectory = QStringLiteral(DIALOOM_TEST_DATA "/");

QStringList deliveredNames()
{
    QStringList names;
    const QStringList all = QDir(dataDirectory).entryList(QDir::Files, QDir::Name);
    for (const QString &name : all) {
        if (InstallDirectory::isDeliveredFile(name))
            names << name;
    }
    return names;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

TEST(InstallDirectory, SeedingFillsAnEmptyDirectoryWithTheDeliveredFiles)
{
    QTemporaryDir home;
    const QString target = home.filePath(QStringLiteral("share/Dialoom")) + QLatin1Char('/');
    const QStringList names = deliveredNames();
    ASSERT_TRUE(names.contains(QStringLiteral("PRO2032.dat")));
    ASSERT_TRUE(names.contains(QStringLiteral("default.map")));

    EXPECT_EQ(InstallDirectory::seed(dataDirectory, target), names);

    for (const QString &name : names) {
        const QByteArray delivered = DeliveredProfile::read(dataDirectory + name);
        const QByteArray seeded = DeliveredProfile::read(target + name);
        if (!name.endsWith(QLatin1String(".dat"))) {
            EXPECT_TRUE(seeded == delivered) << name.toStdString();
            continue;
        }
        // A profile keeps every line but its two default directories, which name
        // the directory it was seeded into.
        DeliveredProfile before, after;
        ASSERT_TRUE(DeliveredProfile::parse(delivered, before).isEmpty());
        ASSERT_EQ(DeliveredProfile::parse(seeded, after), QString()) << name.toStdString();
        EXPECT_EQ(after.databasePath, target);
        EXPECT_EQ(after.mapPath, target);
        QList<QByteArray> beforeLines = delivered.split('\n'), afterLines = seeded.split('\n');
        ASSERT_EQ(beforeLines.size(), afterLines.size());
        int changed = 0;
        for (qsizetype i = 0; i < beforeLines.size(); ++i)
            changed += beforeLines[i] != afterLines[i];
        EXPECT_EQ(changed, 2) << name.toStdString();
    }
    // The user saves profiles and creates maps here.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("PRO2032.dat")).isWritable());
}

TEST(InstallDirectory, SeedingNeverReplacesAFileThatIsThere)
{
    QTemporaryDir target;
    const QString dir = target.path() + QLatin1Char('/');
    writeFile(dir + QStringLiteral("PRO2032.dat"), "my own profile\r\n");
    writeFile(dir + QStringLiteral("default.mdb"), "changed");
    QFile::link(QStringLiteral("/nonexistent/elsewhere"), dir + QStringLiteral("template.dat"));

    const QStringList copied = InstallDirectory::seed(dataDirectory, dir);

    EXPECT_FALSE(copied.contains(QStringLiteral("PRO2032.dat")));
    EXPECT_FALSE(copied.contains(QStringLiteral("default.mdb")));
    EXPECT_FALSE(copied.contains(QStringLiteral("template.dat")));
    EXPECT_TRUE(copied.contains(QStringLiteral("default.map")));
    EXPECT_EQ(DeliveredProfile::read(dir + QStringLiteral("PRO2032.dat")), QByteArray("my own profile\r\n"));
    EXPECT_EQ(DeliveredProfile::read(dir + QStringLiteral("default.mdb")), QByteArray("changed"));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("template.dat")).isSymLink());

    // Plain seeding copies a file removed later again, alone (a start does not:
    // see the start tests below).
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("Errors.mdb")));
    EXPECT_EQ(InstallDirectory::seed(dataDirectory, dir), QStringList{QStringLiteral("Errors.mdb")});
}

namespace {

// A data directory of a few delivered files, which a test can add to as a
// newer program would, and the settings of one user.
struct StartSeeding
{
    QTemporaryDir temp;
    QString data = temp.filePath(QStringLiteral("data")) + QLatin1Char('/');
    QString target = temp.filePath(QStringLiteral("home/Dialoom")) + QLatin1Char('/');
    SettingsStore settings{temp.filePath(QStringLiteral("config"))};

    StartSeeding()
    {
        QDir().mkpath(data);
        for (const char *name : {"A.dat", "b.mdb", "c.map"})
            deliver(QLatin1String(name));
    }
    void deliver(const QString &name) { writeFile(data + name, "delivered " + name.toUtf8()); }
    QStringList start() { return InstallDirectory::seedOnStart(data, target, settings); }
    QStringList present() const { return QDir(target).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// What each start of the program does to the per-user directory.
TEST(InstallDirectory, StartsSeedOnlyANewDirectoryAndFilesDeliveredForTheFirstTime)
{
    StartSeeding t;
    EXPECT_EQ(t.start(), (QStringList{"A.dat", "b.mdb", "c.map"}));

    // The user deletes one file and changes another: the next start leaves both.
    ASSERT_TRUE(QFile::remove(t.target + QStringLiteral("b.mdb")));
    writeFile(t.target + QStringLiteral("c.map"), "changed");
    EXPECT_EQ(t.start(), QStringList());
    EXPECT_EQ(t.present(), (QStringList{"A.dat", "c.map"}));
    EXPECT_EQ(DeliveredProfile::read(t.target + QStringLiteral("c.map")), QByteArray("changed"));

    // A newer program delivers two more files, one of which the user already
    // made: only the other is copied, the deleted one stays deleted.
    t.deliver(QStringLiteral("d.dat"));
    t.deliver(QStringLiteral("mine.mdb"));
    writeFile(t.target + QStringLiteral("mine.mdb"), "the user's own");
    EXPECT_EQ(t.start(), QStringList{QStringLiteral("d.dat")});
    EXPECT_EQ(t.present(), (QStringList{"A.dat", "c.map", "d.dat", "mine.mdb"}));
    EXPECT_EQ(DeliveredProfile::read(t.target + QStringLiteral("mine.mdb")), QByteArray("the user's own"));
    ASSERT_TRUE(QFile::remove(t.target + QStringLiteral("mine.mdb")));
    EXPECT_EQ(t.start(), QStringList());

    // The whole directory removed: it is made and filled again.
    ASSERT_TRUE(QDir(t.target).removeRecursively());
    EXPECT_EQ(t.start(), (QStringList{"A.dat", "b.mdb", "c.map", "d.dat", "mine.mdb"}));
}

// A directory seeded before the names were recorded gets what it lacks once.
TEST(InstallDirectory, DirectoryWithoutARecordGetsWhatItLacksOnce)
{
    StartSeeding t;
    InstallDirectory::seed(t.data, t.target);
    ASSERT_TRUE(QFile::remove(t.target + QStringLiteral("A.dat")));

    EXPECT_EQ(t.start(), QStringList{QStringLiteral("A.dat")});
    ASSERT_TRUE(QFile::remove(t.target + QStringLiteral("A.dat")));
    EXPECT_EQ(t.start(), QStringList());

    // The record names its directory: another install path starts from nothing.
    t.target = t.temp.filePath(QStringLiteral("elsewhere")) + QLatin1Char('/');
    QDir().mkpath(t.target);
    EXPECT_EQ(t.start(), (QStringList{"A.dat", "b.mdb", "c.map"}));
}

// A copy that fails midway keeps what was copied as delivered; the next start
// tries only the rest.
TEST(InstallDirectory, FailedSeedingRecordsOnlyWhatItCopied)
{
    StartSeeding t;
    // Reading this file fails (nothing is mapped at offset 0).
    QFile::remove(t.data + QStringLiteral("b.mdb"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), t.data + QStringLiteral("b.mdb")));
    EXPECT_THROW(t.start(), RunError);
    EXPECT_EQ(t.present(), QStringList{QStringLiteral("A.dat")});

    ASSERT_TRUE(QFile::remove(t.target + QStringLiteral("A.dat")));
    QFile::remove(t.data + QStringLiteral("b.mdb"));
    t.deliver(QStringLiteral("b.mdb"));
    EXPECT_EQ(t.start(), (QStringList{"b.mdb", "c.map"}));
    EXPECT_EQ(t.present(), (QStringList{"b.mdb", "c.map"}));
}

TEST(InstallDirectory, SeedingReportsATargetThatCannotBeADirectory)
{
    QTemporaryDir home;
    writeFile(home.filePath(QStringLiteral("share")), "a file where the directory should be");
    try {
        InstallDirectory::seed(dataDirectory, home.filePath(QStringLiteral("share/Dialoom/")));
        FAIL() << "no error";
    } catch (const RunError &e) {
        EXPECT_EQ(e.number(), RunError::PathNotFound);
        EXPECT_TRUE(e.description().contains(home.filePath(QStringLiteral("share")))) << e.what();
    }
}

TEST(InstallDirectory, SeedingWithoutDataDirectoryIsReported)
{
    QTemporaryDir target;
    EXPECT_THROW(InstallDirectory::seed(QString(), target.path()), RunError);
    EXPECT_THROW(InstallDirectory::seed(target.filePath(QStringLiteral("missing")), target.path()), RunError);
}

TEST(InstallDirectory, PerUserPathFollowsXdgDataHome)
{
    QTemporaryDir dataHome;
    const EnvironmentValue xdg("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    EXPECT_EQ(InstallDirectory::perUserPath(), dataHome.path() + QStringLiteral("/Dialoom/"));
}

TEST(InstallDirectory, DataDirectoryFromEnvironmentFirstWhenItHoldsDeliveredFiles)
{
    QTemporaryDir packaged;
    writeFile(packaged.filePath(QStringLiteral("PRO2032.dat")), "x");
    {
        const EnvironmentValue env("DIALOOM_DATA_DIR", QFile::encodeName(packaged.path()));
        EXPECT_EQ(InstallDirectory::findDataDirectory(), packaged.path() + QLatin1Char('/'));
    }
    // An environment value that names no data goes on to the next place: the
    // share/dialoom beside the executable's directory, here the build tree's.
    QTemporaryDir empty;
    const EnvironmentValue env("DIALOOM_DATA_DIR", QFile::encodeName(empty.path()));
    const QString found = InstallDirectory::findDataDirectory();
    EXPECT_TRUE(found.endsWith(QLatin1Char('/')));
    EXPECT_EQ(canonical(found), canonical(dataDirectory));
}

// The package may be installed under any prefix and the installed program must
// not fall back on the tree it was built in: the only places are the
// environment's and the one beside the executable.
TEST(InstallDirectory, DataDirectoriesAreFoundFromTheExecutableOnly)
{
    const struct
    {
        const char *executableDirectory;
        const char *dataDirectory;
    } cases[] = {
        {"/usr/bin", "/usr/share/dialoom/"},
        {"/opt/radio/bin/", "/opt/radio/share/dialoom/"},
        {"/home/ann/.local/bin", "/home/ann/.local/share/dialoom/"},
        {"/tmp/unpacked/usr/bin", "/tmp/unpacked/usr/share/dialoom/"},
    };
    for (const auto &c : cases) {
        const QString executableDirectory = QString::fromLatin1(c.executableDirectory);
        {
            const EnvironmentValue unset("DIALOOM_DATA_DIR", QByteArray());
            EXPECT_EQ(InstallDirectory::candidateDataDirectories(executableDirectory),
                      QStringList{QString::fromLatin1(c.dataDirectory)})
                << c.executableDirectory;
        }
        const EnvironmentValue env("DIALOOM_DATA_DIR", "/srv/dialoom-data");
        EXPECT_EQ(InstallDirectory::candidateDataDirectories(executableDirectory),
                  (QStringList{QStringLiteral("/srv/dialoom-data/"), QString::fromLatin1(c.dataDirectory)}))
            << c.executableDirectory;
    }
}
