#!/usr/bin/env bash
# Imports the generated million-memory CHIRP list with DataBase > Import > CSV
# File and with the sqlite3 shell's .import --csv (into a plain table, no
# conversion), and prints the two side by side.
# Usage: bench/csv-compare.sh [path/to/dialoom_bench]   (a release build)
# DIALOOM_BENCH_CSV chooses the CSV file (default /tmp/dialoom-bench/chirp-1m.csv).
set -euo pipefail
. "$(dirname "$0")/rows.sh"

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-${DIALOOM_BENCH:-$here/../build/bench/dialoom_bench}}
if [ ! -x "$bench" ]; then
  echo "csv-compare.sh: no benchmark program at $bench; build the dialoom_bench target first" >&2
  exit 1
fi
command -v sqlite3 >/dev/null || { echo "csv-compare.sh: the sqlite3 shell is needed" >&2; exit 1; }
export DIALOOM_BENCH_CSV=${DIALOOM_BENCH_CSV:-/tmp/dialoom-bench/chirp-1m.csv}
csv=$DIALOOM_BENCH_CSV

field() { # field <benchmark csv> <column>
  awk -F, -v col="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == col) c = i } next }
    c && $c != "" { v = $c; gsub(/"/, "", v); print v; exit }' <<<"$1"
}
# The benchmark generates the file on its first run.
run=$("$bench" --benchmark_format=csv --benchmark_filter='BM_ImportChirpCsv' 2>/dev/null)
ours_rate=$(field "$run" records_per_s)
ours_peak=$(field "$run" peak_MB)
ours_gap=$(field "$run" longest_event_gap_ms)
rows=$(($(wc -l <"$csv") - 1))

# The shell: best of three runs, each into a fresh file.
out=$(mktemp -d)
best=""
peak=""
for run in 1 2 3; do
  rm -f "$out/shell.db"
  stats=$( { /usr/bin/time -f '%e %M' sqlite3 "$out/shell.db" ".import --csv $csv chirp" >/dev/null; } 2>&1 | tail -1)
  secs=${stats% *}
  kb=${stats#* }
  if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$secs; peak=$kb; fi
done
rm -rf "$out"
shell_rate=$(awk -v n="$rows" -v s="$best" 'BEGIN { printf "%.0f", n / s }')
shell_peak=$(awk -v kb="$peak" 'BEGIN { printf "%.1f", kb / 1024 }')

echo "file: $csv ($rows rows)"
printf '%-34s %14s %14s %8s   %s\n' "measure" "dialoom" "sqlite3" "ratio" "target"
printf '%-34s %14.0f %14s %7.2fx   %s\n' "rows per second" "$ours_rate" "$shell_rate" \
  "$(awk -v a="$ours_rate" -v b="$shell_rate" 'BEGIN { print a / b }')" ">= 1x sqlite3 .import"
printf '%-34s %14.1f %14s %8s   %s\n' "peak memory, MB" "$ours_peak" "$shell_peak" "-" "< 150 MB"
printf '%-34s %14.1f %14s %8s   %s\n' "longest wait for events, ms" "$ours_gap" "-" "-" "<= 50 ms"
bench_row "CSV import, rows per second" "$ours_rate" "sqlite3 .import" "$shell_rate" \
  "$(awk -v a="$ours_rate" -v b="$shell_rate" 'BEGIN { printf "%.2fx", a / b }')" ">= 1x"
bench_row "CSV import, peak memory MB" "$ours_peak" "sqlite3 .import" "$shell_peak" - "< 150 MB"
bench_row "CSV import, longest wait for events ms" "$ours_gap" - - - "<= 50 ms"
