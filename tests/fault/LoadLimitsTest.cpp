#include "fault/MapOnDisk.h"

#include <QDir>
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
