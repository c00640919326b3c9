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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.4fx", a / b; else print "-" }'; }

# The anchor of a download is the waits it requires; the floor is the same
# waits kept by a bare loop in the same conditions, what the machine allows.
downloads() { # downloads <label>
  local csv elapsed required steal
  csv=$(one "$bench" BM_DownloadPro2032Floor)
  elapsed=$(counter "$csv" BM_DownloadPro2032Floor elapsed_ms)
  required=$(counter "$csv" BM_DownloadPro2032Floor required_ms)
  steal=$(counter "$csv" BM_DownloadPro2032Floor steal_ms)
  bench_row "the same waits by a bare loop, $1 (ms)" "$elapsed" "required waits" "$required" \
    "$(ratio "$elapsed" "$required")" "floor; host took ${steal} ms"
  bench_row "  its longest gap over required, $1 (ms)" "$(counter "$csv" BM_DownloadPro2032Floor longest_over_ms)" - - - "floor"
  local b
  for b in BM_DownloadPro2032AllBanks BM_KeypadChannelSequence20; do
    csv=$(one "$bench" "$b")
    elapsed=$(counter "$csv" "$b" elapsed_ms)
    required=$(counter "$csv" "$b" required_ms)
    steal=$(counter "$csv" "$b" steal_ms)
    bench_row "$b, $1 (ms)" "$elapsed" "required waits" "$required" "$(ratio "$elapsed" "$required")" \
      "<= 1.003x${steal:+; host took ${steal} ms}"
    bench_row "  longest hold or gap over required, $1 (ms)" "$(counter "$csv" "$b" longest_over_ms)" - - - "<= 2 ms"
    bench_row "  shortest hold or gap over required, $1 (ms)" "$(counter "$csv" "$b" shortest_over_ms)" - - - \
      ">= 0 ms (within 0.1 ms)"
    bench_row "  lost: the program's overrun / late wake-ups, $1 (ms)" \
      "$(counter "$csv" "$b" overrun_ms) / $(counter "$csv" "$b" woke_late_ms)" - - - -
  done
  csv=$(one "$bench" BM_DownloadPro64AllBanks)
  elapsed=$(counter "$csv" BM_DownloadPro64AllBanks elapsed_ms)
  required=$(counter "$csv" BM_DownloadPro64AllBanks line_time_ms)
  bench_row "BM_DownloadPro64AllBanks, $1 (ms)" "$elapsed" "line time" "$required" "$(ratio "$elapsed" "$required")" \
    ">= 1x, <= 1.003x"
  bench_row "  shortest line over its line time, $1 (ms)" "$(counter "$csv" BM_DownloadPro64AllBanks shortest_over_ms)" \
    - - - ">= 0 ms (within 0.1 ms)"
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
