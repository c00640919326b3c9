#include "fault/MapOnDisk.h"
#include "store/FrequencyDatabase.h"
#include "store/FrequencySearch.h"

#include <QDir>
#include <QProcess>
#include <cstdio>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <gtest/gtest.h>

namespace {

int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Resident memory in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Heap bytes in use: what the sanitizer's allocator holds for the program
// (its quarantine of freed blocks left out), or malloc's count without it.
long long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return (long long)__sanitizer_get_current_allocated_bytes();
#else
    return (long long)mallinfo2().uordblks;
#endif
}

} // namespace

// A thousand channel maps opened one after another in one run: every map
// closed leaves no descriptor open, and memory does not grow with the count.
TEST(LoadLimits, AThousandMapsOpenedOneAfterAnother)
{
    MapOnDisk t(SQLITE_FULL);
    ASSERT_TRUE(t.started);
    const QString other = t.install + "other.map";
    ASSERT_TRUE(QFile::copy(t.map, other));
    auto openMaps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            t.prompts.answerFile(i % 2 ? t.map : other);
            if (!t.channelMap.openMap())
                return false;
            t.program.window.selectBankTab(9); // reads a page at the map's end
        }
        return true;
    };
    ASSERT_TRUE(openMaps(50)); // caches and the engine's first allocations
    const int descriptors = openDescriptors();
    const long resident = residentKiB();
    const long long heap = heapInUse();
    ASSERT_TRUE(openMaps(950));
    const int descriptorsAfter = openDescriptors();
    const long residentAfter = residentKiB();
    const long long heapAfter = heapInUse();
    std::printf("1000 maps: descriptors %d -> %d, heap in use %lld -> %lld KiB, resident %ld -> %ld KiB\n",
                descriptors, descriptorsAfter, heap / 1024, heapAfter / 1024, resident, residentAfter);
    EXPECT_EQ(descriptorsAfter, descriptors);
    // Resident memory also holds freed blocks (the sanitizer keeps them in
    // quarantine); the heap in use is what the maps hold on to. A map's
    // engine with its pages and keyset takes far more than this bound / 950.
    EXPECT_LT(heapAfter - heap, 1024 * 1024);
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
}

// A database of many stations: open, to its end, sorted, searched and a bank
// filled from it; then another program deletes the file while it is shown.
TEST(LoadLimits, ManyStationsAndTheFileDeletedFromUnder)
{
    constexpr int stations = 1000000;
    MapOnDisk t(SQLITE_FULL);
    ASSERT_TRUE(t.started);
    const QString big = t.path("big.mdb");
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.mdb"), big);
    execOnStore(big,
                QString("DELETE FROM DefaultTable; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                        "FROM n WHERE i < %1) INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, "
                        "State, Radio_Stat) SELECT printf('%.4f', 30 + (i * 7919 % 900000) / 1000.0), "
                        "'K' || i, 'Station ' || i, 'City ' || (i % 5000), 'ST', 'PP' FROM n")
                    .arg(stations));
    FrequencyDatabase database(t.program.stores(), t.program.window, t.program.profile(),
                               t.program.preferences(), t.program.options(), t.program.prompts());
    RecordSet *records = nullptr;
    auto run = [&] {
        t.prompts.answerFile(big);
        t.prompts.answerTable("DefaultTable");
        ASSERT_TRUE(database.openDatabase());
        records = &t.program.stores().frequencySource.Recordset();
        ASSERT_EQ(records->RecordCount(), stations);
        records->MoveLast();
        EXPECT_EQ(records->field(QStringLiteral("Callsign")).toString(), QStringLiteral("K%1").arg(stations));

        ASSERT_TRUE(database.sortBy("DBA_Name"));
        records->MoveFirst();
        EXPECT_EQ(records->field(QStringLiteral("DBA_Name")).toString(), "Station 1");
        EXPECT_EQ(records->RecordCount(), stations);

        FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                               t.program.prompts());
        search.chooseOption(FrequencySearch::Between);
        search.setBoxText(4, "100");
        search.setBoxText(5, "100.02");
        ASSERT_TRUE(search.search());
        const QStringList found = queryColumn(
            big, "SELECT count(*) FROM DefaultTable WHERE CAST(Frequency AS REAL) BETWEEN 100 AND 100.02");
        EXPECT_EQ(QString::number(records->RecordCount()), found.value(0));
        EXPECT_GT(records->RecordCount(), 0);
    };
    run();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(database.showAll());
    records->MoveFirst();
    t.program.window.selectBankTab(1);
    TransferOptions options(t.program.stores(), t.program.window, t.program.profile(),
                            t.program.preferences(), t.program.prompts(), t.program.run());
    options.open();
    options.Transfer();
    EXPECT_EQ(queryColumn(t.map, "SELECT count(*) FROM DefaultTable WHERE Callsign GLOB 'K*'"),
              QStringList{"20"});
    EXPECT_EQ(t.prompts.messages(), QStringList{"           No more room in this bank"});

    // Another program deletes the file.
    t.prompts.clear();
    ASSERT_EQ(QProcess::execute(QStringLiteral("rm"), {big}), 0);
    ASSERT_FALSE(QFile::exists(big));
    for (int i = 0; i < 4; ++i)
        t.prompts.answer(UserPrompts::Answer::No);
    const QString mapBefore = mapStates(t.map);
    records->MoveLast();
    // Each command that needs the file again says so once; nothing breaks.
    EXPECT_FALSE(database.sortBy("City"));
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    search.chooseOption(FrequencySearch::Match);
    search.setBoxText(1, "162.55");
    EXPECT_FALSE(search.search());
    const QStringList shown = t.prompts.messages();
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0],
              "An error occurred while trying to open this database. Do you want to know more about this "
              "error?");
    EXPECT_TRUE(shown[1].startsWith("An error occurred while searching the frequency database."));
    EXPECT_EQ(t.integrity(), "ok");
    EXPECT_EQ(mapStates(t.map), mapBefore);

    // The open file is still readable after the unlink, so a transfer from
    // the last record still stores that one record, and says so.
    t.prompts.clear();
    t.program.window.selectBankTab(2);
    options.open();
    options.Transfer();
    EXPECT_EQ(t.prompts.messages(), QStringList{"      All Records Have Been Transferred"});
    EXPECT_EQ(
        queryColumn(t.map,
                    QStringLiteral("SELECT count(*) FROM DefaultTable WHERE Callsign = 'K%1'").arg(stations)),
        QStringList{"1"});
    EXPECT_EQ(queryColumn(t.map, "SELECT count(*) FROM DefaultTable WHERE Callsign GLOB 'K*'"),
              QStringList{"21"});
    EXPECT_EQ(t.integrity(), "ok");
}
