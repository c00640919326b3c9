#!/usr/bin/env bash
# Remove Duplicates on the million-station database with a tenth of its
# frequencies repeated, beside the sqlite3 shell deleting the same rows from a
# fresh copy of the same file.
# Usage: bench/compare-maintenance.sh [path/to/dialoom_bench]   (a release build)
set -euo pipefail
. "$(dirname "$0")/rows.sh"

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-${DIALOOM_BENCH:-$here/../build/bench/dialoom_bench}}
if [ ! -x "$bench" ]; then
  echo "compare-maintenance.sh: no benchmark program at $bench" >&2
  exit 1
fi
command -v sqlite3 >/dev/null || { echo "compare-maintenance.sh: the sqlite3 shell is needed" >&2; exit 1; }
export DIALOOM_BENCH_DB=${DIALOOM_BENCH_DB:-/tmp/dialoom-bench/stations-1m.mdb}
source_db=$(dirname "$DIALOOM_BENCH_DB")/duplicates-1m.mdb

# The benchmark makes the duplicates database on its first run.
csv=$(QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=csv \
  --benchmark_filter='BM_(RemoveDuplicates|DuplicatesRecordSet)' 2>/dev/null)
ours() {
  echo "$csv" | awk -F, -v name="\"$1" 'index($1, name) == 1 { printf "%.0f", $3; exit }'
}

# Best of three, each on a fresh copy, in milliseconds.
copy=$(mktemp -d)/stations.mdb
best=""
for _ in 1 2 3; do
  cp "$source_db" "$copy"
  t=$(printf '.timer on\nDELETE FROM DefaultTable WHERE rowid NOT IN (SELECT min(rowid) FROM DefaultTable GROUP BY CAST(Frequency AS REAL));\n' |
    sqlite3 "$copy" | awk '/^Run Time:/ { printf "%.0f", $4 * 1000 }')
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
left=$(sqlite3 "$copy" 'SELECT count(*) FROM DefaultTable')
rm -rf "$(dirname "$copy")"

walk=$(ours BM_RemoveDuplicates)
printf '%-44s %12s\n' "measure" "ms"
printf '%-44s %12s\n' "dialoom Remove Duplicates (walk)" "$walk"
printf '%-44s %12s\n' "  of which the ordered record set" "$(ours BM_DuplicatesRecordSet)"
printf '%-44s %12s\n' "sqlite3 shell DELETE ... GROUP BY" "$best"
awk -v a="$walk" -v b="$best" 'BEGIN { printf "%-44s %11.2fx   target <= 3x\n", "ratio", a / b }'
echo "stations left by the shell: $left (the walk's count is the benchmark's 'left' counter)"
bench_row "Remove Duplicates (ms)" "$walk" "sqlite3 DELETE ... GROUP BY" "$best" \
  "$(awk -v a="$walk" -v b="$best" 'BEGIN { printf "%.2fx", a / b }')" "<= 3x"
