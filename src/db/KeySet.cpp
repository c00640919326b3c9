/*
 * Keeps a record set's row ids by slot and maps between slots and live positions. Until remove()
 * first runs, m_dead and m_tree stay empty and each lookup treats slot and position as the same
 * number. The first removal builds the Fenwick tree over all slots at once, and append() and
 * remove() keep it in step from then on. find() bisects while row ids ascend; otherwise it builds
 * a hash from row id to slot on first use, which append() then extends.
 */
#include "db/KeySet.h"

#include <algorithm>

void KeySet::assign(std::vector<qint64> rowids)
{
    m_rowids = std::move(rowids);
    m_dead.clear();
    m_tree.clear();
    m_index.clear();
    m_live = int(m_rowids.size());
    m_sorted = std::is_sorted(m_rowids.begin(), m_rowids.end());
}

void KeySet::append(qint64 rowid)
{
    // A row id equal to or below the last one ends the ascending order for good; only assign() can
    // restore it.
    m_sorted = m_sorted && (m_rowids.empty() || m_rowids.back() < rowid);
    m_rowids.push_back(rowid);
    if (!m_index.isEmpty())
        m_index.insert(rowid, slotCount() - 1);
    ++m_live;
    if (!m_dead.empty()) {
        m_dead.push_back(0);
        // Node i covers (i - lowbit(i), i]: this slot plus the live slots before it in that range.
        const int i = slotCount();
        const int from = i - (i & -i);
        m_tree.push_back(1 + liveBefore(i - 1) - liveBefore(from));
    }
}

void KeySet::remove(int slot)
{
    if (!isLive(slot))
        return;
    if (m_dead.empty()) {
        // The first removal builds the whole tree in one pass: each node takes its own slot's 1,
        // then adds its total into its parent node i + lowbit(i).
        m_dead.assign(m_rowids.size(), 0);
        m_tree.assign(m_rowids.size() + 1, 0);
        for (int i = 1; i <= slotCount(); ++i) {
            m_tree[size_t(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= slotCount())
                m_tree[size_t(parent)] += m_tree[size_t(i)];
        }
    }
    m_dead[size_t(slot)] = 1;
    --m_live;
    // Node slot + 1 and each node above it on the update path cover this slot, so each loses one
    // live count.
    for (int i = slot + 1; i <= slotCount(); i += i & -i)
        m_tree[size_t(i)] -= 1;
}

int KeySet::liveBefore(int slot) const
{
    if (m_dead.empty())
        return slot;
    int sum = 0;
    for (int i = slot; i > 0; i -= i & -i)
        sum += m_tree[size_t(i)];
    return sum;
}

int KeySet::positionOf(int slot) const
{
    return liveBefore(slot);
}

int KeySet::slotAt(int position) const
{
    if (m_dead.empty())
        return position;
    // Descend the tree for the smallest prefix holding position + 1 live slots.
    int index = 0;
    // With four slots and slot 1 deleted, position 1 starts with remaining 2: node 4 holds 3 and
    // is skipped, node 2 holds 1 and is taken (remaining 1), node 3 holds 1 and is skipped, so
    // slot 2 is returned.
    int remaining = position + 1;
    int step = 1;
    while (step * 2 <= slotCount())
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = index + step;
        if (next <= slotCount() && m_tree[size_t(next)] < remaining) {
            index = next;
            remaining -= m_tree[size_t(next)];
        }
    }
    return index; // the 1-based node index + 1 is the answer, so index is its 0-based slot
}

int KeySet::nextLive(int slot) const
{
    // Counting through slot itself lets a deleted slot be the start, and nextLive(-1) gives the
    // first live slot.
    const int before = liveBefore(slot + 1);
    return before < m_live ? slotAt(before) : slotCount();
}

int KeySet::previousLive(int slot) const
{
    const int before = liveBefore(slot);
    return before > 0 ? slotAt(before - 1) : -1;
}

int KeySet::find(qint64 rowid) const
{
    if (m_sorted) {
        const auto it = std::lower_bound(m_rowids.begin(), m_rowids.end(), rowid);
        return it != m_rowids.end() && *it == rowid ? int(it - m_rowids.begin()) : -1;
    }
    if (m_index.isEmpty()) {
        m_index.reserve(qsizetype(m_rowids.size()));
        for (int i = 0; i < slotCount(); ++i)
            m_index.insert(m_rowids[size_t(i)], i);
    }
    return m_index.value(rowid, -1);
}
