#pragma once

#include <QString>

// A frequency database of a million generated stations, shared by the
// benchmarks. Made once into /tmp/dialoom-bench (or $DIALOOM_BENCH_DB) and
// reused while it holds the full count.
namespace StationGenerator {

constexpr int stationCount = 1000000;

// The path of the database, generating it first when it is missing or short.
const QString &stations();

} // namespace StationGenerator
