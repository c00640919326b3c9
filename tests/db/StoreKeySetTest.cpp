/*
 * A randomized check of KeySet against a plain model. The model is a rowid vector indexed by slot
 * plus a live flag per slot. assign gives slots to rowids in list order, append adds a slot at the
 * end, and remove marks a slot dead without changing the slot count. After every round the test
 * compares count, slotCount, the position/slot mapping both ways, nextLive, previousLive, find and
 * isLive with the model.
 */
#include "db/KeySet.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Checks every query of the key set against a plain list after random
// deletions and appends, in sorted and unsorted sets.
TEST(StoreKeySetTest, AgreesWithAPlainListThroughDeletionsAndAppends)
{
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        // Fixed seeds make every run draw the same sequence.
        std::mt19937 random(sorted ? 7 : 11);
        std::vector<qint64> rowids;
        for (qint64 i = 0; i < 300; ++i)
            rowids.push_back(sorted ? 10 + 3 * i : 1000 - 3 * i);
        KeySet keys;
        keys.assign(rowids);
        std::vector<bool> live(rowids.size(), true);
        // Appended rowids start above every initial rowid, so none repeats an existing one.
        qint64 nextRowid = 5000;

        for (int round = 0; round < 600; ++round) {
            // The slot may already be dead, and the model then stays as it was, so removing a dead
            // slot must leave the count unchanged.
            const int slot = int(random() % keys.slotCount());
            if (random() % 5 == 0) {
                keys.append(nextRowid);
                rowids.push_back(nextRowid++);
                live.push_back(true);
            } else {
                // Four rounds in five remove a slot on average.
                keys.remove(slot);
                live[size_t(slot)] = false;
            }

            // Live slots are gathered in slot order, so position p in this list is the p-th live
            // slot.
            std::vector<int> liveSlots;
            for (size_t i = 0; i < live.size(); ++i)
                if (live[i])
                    liveSlots.push_back(int(i));
            ASSERT_EQ(keys.count(), int(liveSlots.size()));
            ASSERT_EQ(keys.slotCount(), int(rowids.size()));
            for (int p = 0; p < int(liveSlots.size()); ++p) {
                ASSERT_EQ(keys.slotAt(p), liveSlots[size_t(p)]);
                ASSERT_EQ(keys.positionOf(liveSlots[size_t(p)]), p);
            }
            const int probe = int(random() % keys.slotCount());
            const auto after = std::upper_bound(liveSlots.begin(), liveSlots.end(), probe);
            // nextLive gives the first live slot strictly after the probe, or slotCount if there
            // is none; with live slots {2, 5}, probe 2 gives 5 and probe 5 gives slotCount.
            ASSERT_EQ(keys.nextLive(probe), after == liveSlots.end() ? keys.slotCount() : *after);
            const auto before = std::lower_bound(liveSlots.begin(), liveSlots.end(), probe);
            // previousLive gives the last live slot strictly before the probe, or -1; with live
            // slots {2, 5}, probe 2 gives -1.
            ASSERT_EQ(keys.previousLive(probe), before == liveSlots.begin() ? -1 : *(before - 1));
            // find must locate a rowid's slot whether that slot is live or dead.
            ASSERT_EQ(keys.find(rowids[size_t(probe)]), probe);
            ASSERT_EQ(keys.isLive(probe), bool(live[size_t(probe)]));
            if (liveSlots.empty())
                break;
        }
        // A rowid never assigned gives -1.
        EXPECT_EQ(keys.find(-42), -1);
    }
}

} // namespace
