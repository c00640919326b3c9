/*
 * Tests ErrorExplanation, which turns an error number and an install directory into a title and a
 * text read from the ERR table of that directory's Errors.mdb. A fixture writes a small SQLite
 * Errors.mdb with three plain entries and one that uses %DATADIR%. The cases cover a listed
 * number, and an unlisted one that falls back to entry 50000. They also cover a missing database
 * that yields a message instead of an exception, the delivered file read through the engine, and
 * the replacement of %DATADIR% with the directory that DIALOOM_DATA_DIR names.
 */
#include "help/ErrorExplanation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// An install directory whose Errors.mdb explains 53 and has the general entry.
struct ErrorsFixture
{
    QTemporaryDir dir;
    // The trailing slash lets file names be appended directly, as the constructor does for
    // Errors.mdb.
    QString installPath = dir.path() + QLatin1Char('/');

    ErrorsFixture()
    {
        sqlite3 *db = nullptr;
        const QByteArray file = (installPath + QStringLiteral("Errors.mdb")).toUtf8();
        // Non-fatal checks are used because fatal assertions cannot be used inside a constructor.
        EXPECT_EQ(sqlite3_open(file.constData(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE ERR (ErrorNum INTEGER, Description TEXT);"
                         "INSERT INTO ERR VALUES (3024, 'No such database.'), (53, 'The file is missing.'),"
                         " (50000, 'Something went wrong.'),"
                         " (62, 'Copy %DATADIR%PRO2032.dat, or ask: %DATADIR%?');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
};

} // namespace

TEST(ErrorExplanation, ShowsTheEntryOfTheNumberOrTheGeneralEntry)
{
    const ErrorsFixture fixture;
    // 9999 has no row, so it gets the general entry's text, the same as 50000 itself; the title
    // always carries the number asked for.
    const struct
    {
        int number;
        const char *title;
        const char *text;
    } cases[] = {
        {53, "Error Number 53", "The file is missing."},
        {3024, "Error Number 3024", "No such database."},
        {9999, "Error Number 9999", "Something went wrong."},
        {50000, "Error Number 50000", "Something went wrong."},
    };
    for (const auto &c : cases) {
        const ErrorExplanation explanation(fixture.installPath, c.number);
        EXPECT_EQ(explanation.title(), QLatin1String(c.title));
        EXPECT_EQ(explanation.text(), QLatin1String(c.text)) << c.number;
    }
}

TEST(ErrorExplanation, AMissingErrorDatabaseIsToldNotThrown)
{
    QTemporaryDir empty;
    const QString installPath = empty.path() + QLatin1Char('/');
    // The directory is empty, so opening Errors.mdb fails and the text names the file it tried
    // instead.
    const ErrorExplanation explanation(installPath, 53);
    EXPECT_EQ(explanation.title(), QLatin1String("Error Number 53"));
    EXPECT_TRUE(explanation.text().contains(QStringLiteral("could not be read from the file ") + installPath +
                                            QStringLiteral("Errors.mdb")))
        << explanation.text().toStdString();
}

TEST(ErrorExplanation, DeliveredErrorDatabaseIsReadThroughTheEngine)
{
    // Only the start of entry 70 in the delivered file is checked.
    const ErrorExplanation explanation(QStringLiteral(DIALOOM_TEST_DATA "/"), 70);
    EXPECT_TRUE(explanation.text().startsWith(QLatin1String("Permission denied.")))
        << explanation.text().toStdString();
}

// Only the running program knows where the delivered files were installed;
// the explanations that tell how to get one back name that directory.
TEST(ErrorExplanation, NamesTheDirectoryTheDeliveredFilesAreInstalledIn)
{
    const ErrorsFixture fixture;
    QTemporaryDir packaged;
    QFile profile(packaged.filePath(QStringLiteral("PRO2032.dat")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.close();
    // The variable's presence and value are saved so that the end of the test can put back exactly
    // what was there.
    const bool had = qEnvironmentVariableIsSet("DIALOOM_DATA_DIR");
    const QByteArray old = qgetenv("DIALOOM_DATA_DIR");
    qputenv("DIALOOM_DATA_DIR", QFile::encodeName(packaged.path()));
    const QString data = packaged.path() + QLatin1Char('/');

    // Both marks are replaced: with the data directory /tmp/x/ the entry reads "Copy
    // /tmp/x/PRO2032.dat, or ask: /tmp/x/?".
    EXPECT_EQ(ErrorExplanation(fixture.installPath, 62).text(),
              QStringLiteral("Copy %1PRO2032.dat, or ask: %1?").arg(data));
    const QString delivered = ErrorExplanation(QStringLiteral(DIALOOM_TEST_DATA "/"), 53).text();
    EXPECT_TRUE(delivered.contains(QStringLiteral("copy it from ") + data)) << delivered.toStdString();
    // No mark may be left in a delivered entry after the replacement.
    EXPECT_FALSE(delivered.contains(QLatin1String(ErrorExplanation::dataDirectoryMark)));

    // Only non-fatal checks follow the change to the variable, so this restore runs whenever it
    // was changed.
    if (had)
        qputenv("DIALOOM_DATA_DIR", old);
    else
        qunsetenv("DIALOOM_DATA_DIR");
}
