#!/usr/bin/env bash
# Every comparison in one table: each row with Dialoom's figure, its anchor's
# figure measured in the same run, the ratio and the target. Runs the store
# and search comparison with the sqlite3 shell, the conversion against
# ogr2ogr, the CSV import against sqlite3 .import, maintenance against the
# shell, the downloads quiet and with two busy processes, and the window.
# Usage: bench/report.sh [build directory]   (a release build with dialoom_bench and dialoom_window_bench)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
bench=$build/bench/dialoom_bench
window=$build/bench/dialoom_window_bench
. "$here/rows.sh"
BENCH_ROWS=$(mktemp)
export BENCH_ROWS
trap 'rm -f "$BENCH_ROWS"' EXIT

section() { echo "== $1" >&2; }

# Each script prints its own table as it goes (to stderr here) and adds its rows.
for script in compare.sh convert-compare.sh csv-compare.sh compare-maintenance.sh; do
  section "$script"
  "$here/$script" "$bench" >&2 || bench_row "$script" "failed" - - - -
done

# A counter of one benchmark in CSV output.
counter() { # counter <csv> <benchmark name prefix> <column>
  awk -F, -v name="$2" -v col="$3" '
    /^name,/ || /^"name",/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == col) c = i } next }
    c { n = $1; gsub(/"/, "", n); if (index(n, name) == 1 && $c != "") { v = $c; gsub(/"/, "", v); print v; exit } }' <<<"$1"
}

# One benchmark per run: a CSV header names only the first benchmark's counters.
one() { # one <program> <benchmark name>
  QT_QPA_PLATFORM=offscreen "$1" --benchmark_format=csv --benchmark_filter="^$2(/|\$)" 2>/dev/null
}

downloads() { # downloads <label>
  local b csv
  for b in BM_DownloadPro2032AllBanks BM_KeypadChannelSequence20; do
    csv=$(one "$bench" "$b")
    local elapsed required
    elapsed=$(counter "$csv" "$b" elapsed_ms)
    required=$(counter "$csv" "$b" required_ms)
    bench_row "$b, $1 (ms)" "$elapsed" "required waits" "$required" \
      "$(awk -v a="$elapsed" -v b="$required" 'BEGIN { if (b > 0) printf "%.4fx", a / b; else print "-" }')" \
      "<= 1.003x"
  done
  local longest shortest
  longest=$(counter "$csv" BM_KeypadChannelSequence20 longest_over_ms)
  shortest=$(counter "$csv" BM_KeypadChannelSequence20 shortest_over_ms)
  bench_row "key hold or gap over required, $1: longest (ms)" "$longest" - - - "<= 2 ms"
  bench_row "key hold or gap over required, $1: shortest (ms)" "$shortest" - - - ">= 0 ms"
  local lines
  csv=$(one "$bench" BM_DownloadPro64AllBanks)
  lines=$(counter "$csv" BM_DownloadPro64AllBanks ratio)
  bench_row "BM_DownloadPro64AllBanks, $1" "$lines" "line time" 1 "$lines" ">= 1x, <= 1.01x"
}

section "downloads, quiet"
downloads quiet
section "downloads, two busy processes"
busy=()
for _ in 1 2; do
  (while :; do :; done) &
  busy+=($!)
done
downloads "under load"
for pid in "${busy[@]}"; do kill "$pid"; done
wait "${busy[@]}" 2>/dev/null

section "channel map, transfer and print (figures without an anchor)"
"$bench" --benchmark_filter='ChannelMap|ClearEntire|TransferRecords|Print' >&2

section "window"
peak=0
for b in BM_OpenToFirstPage BM_JumpToLastRow BM_SortByFrequency; do
  csv=$(one "$window" "$b")
  ms=$(counter "$csv" "$b" real_time)
  bench_row "window: $b (ms)" "$ms" - - - -
  peak=$(awk -v a="$peak" -v b="$(counter "$csv" "$b" peak_MB)" 'BEGIN { print (b > a ? b : a) }')
done
bench_row "window: peak memory (MB)" "$peak" - - - "< 150 MB"

echo
awk -F'|' '
  BEGIN { printf "%-52s %12s  %-28s %12s %10s  %s\n", "measure", "dialoom", "anchor", "anchor fig.", "ratio", "target" }
  { printf "%-52s %12s  %-28s %12s %10s  %s\n", $1, $2, $3, $4, $5, $6 }' "$BENCH_ROWS"
