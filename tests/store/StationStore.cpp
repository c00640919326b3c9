/*
 * Builds and reads SQLite fixture files for the store tests. stationTableSql reads the schema file
 * named by DIALOOM_STATION_SCHEMA, and createStationStore runs that schema and then inserts each
 * Station through one prepared statement. execOnStore, queryColumn and createStationStore each
 * open their own connection and close it before returning, so a test sees the file as any other
 * reader would. filesUnder snapshots the bytes of a directory tree. Failures are recorded as
 * non-fatal gtest expectations, so the calling test keeps running after one.
 */
#include "StationStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

// If the schema file cannot be opened, the failure is recorded and readAll yields empty SQL.
QString stationTableSql()
{
    // The delivered layout, so fixtures cannot drift from it.
    QFile f(QStringLiteral(DIALOOM_STATION_SCHEMA));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << DIALOOM_STATION_SCHEMA;
    return QString::fromUtf8(f.readAll());
}

namespace {

sqlite3 *openOrCreate(const QString &path)
{
    sqlite3 *db = nullptr;
    // SQLITE_OPEN_CREATE makes the file when it is missing; sqlite3_errmsg reads the handle SQLite
    // returns even when the open fails.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    return db;
}

void run(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    // sqlite3_exec runs every statement in the string, so a schema of several statements goes
    // through in one call; error is allocated by SQLite and must go back through sqlite3_free.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    // An empty field becomes SQL NULL, so a Station member left at its default stores NULL and not
    // ''.
    if (text.isEmpty()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this function
    // returns.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

void createStationStore(const QString &path, const QList<Station> &stations)
{
    sqlite3 *db = openOrCreate(path);
    run(db, stationTableSql());
    sqlite3_stmt *insert = nullptr;
    // Columns not named here, such as Lockout, Delay, Mode and PLTone, keep whatever the schema
    // gives them; tests set them afterwards with execOnStore.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, County, State, Radio_Stat, "
        "Priority, Latitude, Longitude) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    for (const Station &s : stations) {
        bindText(insert, 1, s.frequency);
        bindText(insert, 2, s.callsign);
        bindText(insert, 3, s.name);
        bindText(insert, 4, s.city);
        bindText(insert, 5, s.county);
        bindText(insert, 6, s.state);
        bindText(insert, 7, s.service);
        // A true priority is stored as -1 and false as 0.
        sqlite3_bind_int(insert, 8, s.priority ? -1 : 0);
        bindText(insert, 9, s.latitude);
        bindText(insert, 10, s.longitude);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        // Resetting lets the same statement insert the next row; every loop pass rebinds all ten
        // parameters.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void execOnStore(const QString &path, const QString &sql)
{
    sqlite3 *db = openOrCreate(path);
    run(db, sql);
    sqlite3_close(db);
}

QStringList queryColumn(const QString &path, const QString &sql)
{
    sqlite3 *db = openOrCreate(path);
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    QStringList values;
    // A failed prepare leaves statement null, so the loop is skipped and an empty list is
    // returned.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        // A NULL column reads as "<null>" so tests can tell it from empty text.
        values.append(text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

QMap<QString, QByteArray> filesUnder(const QString &directory)
{
    QMap<QString, QByteArray> files;
    const QDir root(directory);
    // Hidden files and subdirectories are included, so no written file escapes the comparison.
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        // Keys are relative to the root, so two snapshots of the same directory compare entry by
        // entry.
        files.insert(root.relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}
