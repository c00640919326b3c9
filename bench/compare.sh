#!/usr/bin/env bash
# Runs the store and search benchmarks and the sqlite3 shell on the same
# generated file, and prints each figure beside the shell's with the ratio.
# Usage: bench/compare.sh [path/to/dialoom_bench]   (build it with -DCMAKE_BUILD_TYPE=Release)
# DIALOOM_BENCH_DB chooses the database file (default /tmp/dialoom-bench/stations-1m.mdb).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/rows.sh"
bench=${1:-${DIALOOM_BENCH:-$here/../build/bench/dialoom_bench}}
if [ ! -x "$bench" ]; then
  echo "compare.sh: no benchmark program at $bench; build the dialoom_bench target first" >&2
  exit 1
fi
command -v sqlite3 >/dev/null || { echo "compare.sh: the sqlite3 shell is needed" >&2; exit 1; }
export DIALOOM_BENCH_DB=${DIALOOM_BENCH_DB:-/tmp/dialoom-bench/stations-1m.mdb}
db=$DIALOOM_BENCH_DB

# The benchmark generates the file on its first run.
csv=$("$bench" --benchmark_format=csv --benchmark_filter='BM_(WholeTable|FrequenciesBetween|SortByFrequency|ReadPage|Search(Match|Below|Above|Between|Name|Near))' 2>/dev/null)

# Milliseconds per iteration of one benchmark: wall time, or CPU time with "cpu".
ours() {
  local column=3
  [ "${2:-}" = cpu ] && column=4
  echo "$csv" | awk -F, -v name="\"$1" -v column="$column" '
    index($1, name) == 1 || index($1, substr(name, 2)) == 1 {
      t = $column; u = $5; gsub(/"/, "", u)
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%.3f", t; exit }'
}

# Best of three runs in the shell, in milliseconds: wall time and CPU time
# (user + sys); results go to /dev/null.
shell() {
  printf '.timer on\n.output /dev/null\n%s\n%s\n%s\n' "$1" "$1" "$1" | sqlite3 "$db" |
    awk '/^Run Time:/ { t = $4 * 1000; c = ($6 + $8) * 1000
                        if (best == "" || t < best) best = t
                        if (cbest == "" || c < cbest) cbest = c }
         END { printf "%.3f %.3f", best, cbest }'
}

# a / b; "-" when the shell's wall time (third argument, default b) is below its timer's resolution.
ratio() {
  awk -v a="$1" -v b="$2" -v w="${3:-$2}" 'BEGIN { if (b > 0 && w > 0) printf "%.2fx", a / b; else print "-" }'
}

# On a busy machine the wall times wait for the processor; the CPU ratio is the steadier figure.
row() {
  local label=$1 name=$2 sql=$3 target=$4
  local a b bc
  a=$(ours "$name")
  read -r b bc <<<"$(shell "$sql")"
  printf '%-34s %12s %12s %8s %10s   %s\n' "$label" "$a" "$b" "$(ratio "$a" "$b")" \
    "$(ratio "$(ours "$name" cpu)" "$bc" "$b")" "$target"
  bench_row "$label (ms, cpu ratio)" "$a" "sqlite3 shell" "$b" "$(ratio "$(ours "$name" cpu)" "$bc" "$b")" "$target"
}

echo "database: $db ($(sqlite3 "$db" 'SELECT count(*) FROM DefaultTable') stations)"
printf '%-34s %12s %12s %8s %10s   %s\n' "measure" "dialoom ms" "sqlite3 ms" "ratio" "cpu ratio" "target"
row "(1) whole table, MoveLast, count" BM_WholeTable \
  "SELECT rowid FROM DefaultTable ORDER BY rowid;" "<= 1.5x"
full="DefaultTable NOT INDEXED"
row "(2) frequencies between 150-160" BM_FrequenciesBetween \
  "SELECT rowid FROM $full WHERE (CAST(Frequency AS REAL) >= 150) AND (CAST(Frequency AS REAL) <= 160) ORDER BY rowid;" "<= 0.33x"
row "(3) sort by val(Frequency)" BM_SortByFrequency \
  "SELECT rowid FROM $full ORDER BY CAST(Frequency AS REAL), rowid;" "<= 0.33x"
row "(4) 20 rows x 22 fields at random" BM_ReadPage \
  "SELECT * FROM DefaultTable WHERE rowid BETWEEN 500000 AND 500019;" "< 1 ms"
count="SELECT count(*) FROM $full WHERE"
freq="CAST(Frequency AS REAL)"
row "search: frequency = 155.07" BM_SearchMatch "$count $freq = 155.07;" "<= 0.1x"
row "search: frequency < 100" BM_SearchBelow "$count $freq < 100;" "<= 0.33x"
row "search: frequency > 800" BM_SearchAbove "$count $freq > 800;" "<= 0.33x"
row "search: frequency between 150-160" BM_SearchBetween \
  "$count ($freq >= 150) AND ($freq <= 160);" "<= 0.33x"
row "search: DBA_Name contains Police" BM_SearchNameContains "$count DBA_Name LIKE '%Police%';" "<= 1.2x"
row "search: within 50 km, nearest first" BM_SearchNear \
  "$count Latitude BETWEEN '37-03' AND '37-57';" "<= 200 ms"
row "search: DBA_Name starts with Oak" BM_SearchNameStartsWith "$count DBA_Name LIKE 'Oak%';" "<= 0.1x"
row "search: DBA_Name matches exactly" BM_SearchNameExactly \
  "$count DBA_Name = 'Oakville Fire Dept';" "<= 0.1x"
echo "The shell has no val(); CAST(... AS REAL) stands in for it. Ties sort by row id in both."
echo "Nor has it distance_km(); the near search is set against a full scan of the latitude texts."
echo "The shell reads the whole table (NOT INDEXED): the anchor is the full scan the searches used to make."
echo "A search is record source + Refresh + last row and back + count, against the shell's count(*)."
