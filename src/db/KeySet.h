#pragma once

#include <QHash>
#include <QtGlobal>
#include <vector>

// The row ids of a record set in result order. A deleted row keeps its slot
// (so that the cursor can stand on it) but loses its position: positions count
// the live slots only. Until the first deletion slots and positions coincide;
// after it a Fenwick tree over the live flags keeps every lookup logarithmic.
class KeySet
{
public:
    void assign(std::vector<qint64> rowids);

    int count() const { return m_live; }
    int slotCount() const { return int(m_rowids.size()); }
    qint64 rowid(int slot) const { return m_rowids[size_t(slot)]; }
    bool isLive(int slot) const { return m_dead.empty() || !m_dead[size_t(slot)]; }
    // Row ids ascend from slot to slot.
    bool isSorted() const { return m_sorted; }

    void append(qint64 rowid);
    void remove(int slot);

    // Position of a live slot (0-based).
    int positionOf(int slot) const;
    // Slot of the live row at a position in [0, count()).
    int slotAt(int position) const;
    // First live slot after slot, or slotCount() when none.
    int nextLive(int slot) const;
    // Last live slot before slot, or -1 when none.
    int previousLive(int slot) const;
    // Slot holding a row id (live or not), -1 when none.
    int find(qint64 rowid) const;

private:
    int liveBefore(int slot) const; // live slots in [0, slot)

    std::vector<qint64> m_rowids;
    std::vector<char> m_dead; // empty until the first deletion
    std::vector<int> m_tree;  // Fenwick tree of live flags, 1-based
    int m_live = 0;
    bool m_sorted = true;               // ascending row ids: find() can bisect
    mutable QHash<qint64, int> m_index; // built on the first find() of an unsorted set
};
