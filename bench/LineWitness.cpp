/*
 * Stamps each write's bytes with the steady clock before passing them to the wrapped port, charges
 * later waits to the newest byte, and reports how far gaps and key holds overran those waits.
 */
#include "LineWitness.h"

#include "PtyReader.h"

#include <algorithm>
#include <benchmark/benchmark.h>

void LineWitness::output(const QByteArray &bytes)
{
    const double at = PtyReader::nowMs();
    m_port.output(bytes);
    for (const char c : bytes)
        m_bytes.push_back({std::uint8_t(c), at, 0});
}

void LineWitness::waited(double milliseconds)
{
    // A wait asked for before any byte has nothing to charge and is dropped.
    if (!m_bytes.empty())
        m_bytes.back().required += milliseconds;
}

void LineWitness::count(benchmark::State &state) const
{
    double longest = -1e9, shortest = 1e9;
    auto note = [&](double over) {
        longest = std::max(longest, over);
        shortest = std::min(shortest, over);
    };
    // Only a write's last byte carries waits, so each write-to-write gap counts once: stamps at 10
    // and 13 ms with 2 ms required note 1 ms over.
    for (std::size_t i = 0; i + 1 < m_bytes.size(); ++i)
        if (m_bytes[i].at != m_bytes[i + 1].at) // bytes of one write go out together
            note(m_bytes[i + 1].at - m_bytes[i].at - m_bytes[i].required);
    // A key: 1, down + strobe, down, down + strobe (held), up + strobe, up, up + strobe.
    const bool keys = m_bytes.size() % 7 == 0 && [this] {
        for (std::size_t k = 0; k < m_bytes.size(); k += 7)
            if (m_bytes[k].value != 1)
                return false;
        return true;
    }();
    if (keys)
        for (std::size_t k = 0; k < m_bytes.size(); k += 7) {
            const Byte *key = &m_bytes[k];
            // From the down byte at index 2 to the up byte at index 5, against the waits after
            // bytes 2, 3 and 4.
            note(key[5].at - key[2].at - (key[2].required + key[3].required + key[4].required));
        }
    // Only true once note ran at least once.
    if (longest >= shortest) { // something was timed
        state.counters["longest_over_ms"] = longest;
        state.counters["shortest_over_ms"] = shortest;
    }
    state.counters["bytes_out"] = double(m_bytes.size());
}
