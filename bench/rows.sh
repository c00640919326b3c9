# Sourced by the comparison scripts. With BENCH_ROWS naming a file, each
# comparison is also written there as one line for bench/report.sh:
#   measure|dialoom figure|anchor|anchor figure|ratio|target
bench_row() {
  if [ -n "${BENCH_ROWS:-}" ]; then
    printf '%s|%s|%s|%s|%s|%s\n' "$@" >>"$BENCH_ROWS"
  fi
  return 0
}
