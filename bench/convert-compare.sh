#!/usr/bin/env bash
# Converts the generated million-record Probe table with Dialoom's converter
# and with ogr2ogr (GDAL) into SQLite, and prints the two side by side.
# Usage: bench/convert-compare.sh [path/to/dialoom_bench]   (a release build)
# DIALOOM_BENCH_PROBE chooses the directory of probe.dbf (default /tmp/dialoom-bench/probe-1m).
set -euo pipefail
. "$(dirname "$0")/rows.sh"

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-${DIALOOM_BENCH:-$here/../build/bench/dialoom_bench}}
if [ ! -x "$bench" ]; then
  echo "convert-compare.sh: no benchmark program at $bench; build the dialoom_bench target first" >&2
  exit 1
fi
# GDAL is only needed here, never to build or test.
if ! command -v ogr2ogr >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y --no-install-recommends gdal-bin >/dev/null
  else
    sudo apt-get install -y --no-install-recommends gdal-bin >/dev/null
  fi
fi
export DIALOOM_BENCH_PROBE=${DIALOOM_BENCH_PROBE:-/tmp/dialoom-bench/probe-1m}
dbf=$DIALOOM_BENCH_PROBE/probe.dbf

# The benchmark generates the table on its first run.
# Each benchmark on its own, so that each CSV header names its own counters.
field() { # field <benchmark> <counter>
  awk -F, -v col="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == col) c = i } next }
    c && $c != "" { v = $c; gsub(/"/, "", v); print v; exit }' <<<"$1"
}
run=$("$bench" --benchmark_format=csv --benchmark_filter='BM_ConvertProbe/' 2>/dev/null)
esc=$("$bench" --benchmark_format=csv --benchmark_filter='BM_ConvertProbeEsc/' 2>/dev/null)
ours_rate=$(field "$run" records_per_s)
ours_peak=$(field "$run" peak_MB)
ours_gap=$(field "$run" longest_event_gap_ms)
esc_stop=$(field "$esc" esc_to_stop_ms)
esc_committed=$(field "$esc" esc_to_committed_ms)

# ogr2ogr: best of three runs, each into a fresh file.
out=$(mktemp -d)
best=""
peak=""
records=$(python3 -c "import struct,sys; f=open(sys.argv[1],'rb'); print(struct.unpack('<I', f.read(8)[4:8])[0])" "$dbf")
for run in 1 2 3; do
  rm -f "$out/out.sqlite"
  stats=$( { /usr/bin/time -f '%e %M' ogr2ogr -f SQLite -gt 65536 "$out/out.sqlite" "$dbf" >/dev/null; } 2>&1 | tail -1)
  secs=${stats% *}
  kb=${stats#* }
  if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$secs; peak=$kb; fi
done
rm -rf "$out"
ogr_rate=$(awk -v n="$records" -v s="$best" 'BEGIN { printf "%.0f", n / s }')
ogr_peak=$(awk -v kb="$peak" 'BEGIN { printf "%.1f", kb / 1024 }')

echo "table: $dbf ($records records)"
printf '%-34s %14s %14s %8s   %s\n' "measure" "dialoom" "ogr2ogr" "ratio" "target"
printf '%-34s %14.0f %14s %7.2fx   %s\n' "records per second" "$ours_rate" "$ogr_rate" \
  "$(awk -v a="$ours_rate" -v b="$ogr_rate" 'BEGIN { print a / b }')" ">= 1x ogr2ogr"
printf '%-34s %14.1f %14s %8s   %s\n' "peak memory, MB" "$ours_peak" "$ogr_peak" "-" "< 150 MB"
printf '%-34s %14.1f %14s %8s   %s\n' "longest wait for events, ms" "$ours_gap" "-" "-" "<= 50 ms"
printf '%-34s %14.1f %14s %8s   %s\n' "Esc to the walk's stop, ms" "$esc_stop" "-" "-" "<= 100 ms"
printf '%-34s %14.1f %14s %8s   %s\n' "Esc to records committed, ms" "$esc_committed" "-" "-" "-"
bench_row "conversion, records per second" "$ours_rate" "ogr2ogr" "$ogr_rate" \
  "$(awk -v a="$ours_rate" -v b="$ogr_rate" 'BEGIN { printf "%.2fx", a / b }')" ">= 1x"
bench_row "conversion, peak memory MB" "$ours_peak" "ogr2ogr" "$ogr_peak" - "< 150 MB"
bench_row "conversion, Esc to the walk's stop ms" "$esc_stop" - - - "<= 100 ms"
