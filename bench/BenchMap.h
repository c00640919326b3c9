#pragma once

#include <QString>

// A map for the download benchmarks.
namespace BenchMap {

// Writes 200 channels into the map file at `path`: mixed bands, lockout,
// delay and modes, a few skipped and empty.
void fill(const QString &path);

} // namespace BenchMap
