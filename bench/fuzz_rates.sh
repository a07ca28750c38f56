#!/usr/bin/env bash
# Measures how fast the fuzz targets run: each target of each given build directory for a
# fixed number of runs from its committed corpus (fuzz/corpus/<target>/), one after the
# other in the same run, with a fresh scratch directory as TMPDIR.
#
#   bench/fuzz_rates.sh [RUNS] [DIR...]
#
# Default: 50000 runs, build/fuzz/fuzz (scripts/fuzz.sh builds it). Several directories (an
# older build's targets beside the current ones, say) are measured target by target, side
# by side. Prints one line per target and directory: libFuzzer's own exec/s (whole seconds
# of wall time, so 0 below one second), the runs per second of wall time and the runs per
# second of the CPU time the process used, start-up and the corpus's first pass included.
# FUZZ_RATES_TMP chooses where the scratch directories go (default /tmp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-50000}"
shift || true
dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=("$root/build/fuzz/fuzz")

printf '%-10s %-40s %8s %10s %12s\n' target build "exec/s" "runs/wall-s" "runs/cpu-s"
for target in config icon_file map_file; do
  for dir in "${dirs[@]}"; do
    scratch="$(mktemp -d "${FUZZ_RATES_TMP:-/tmp}/plotwyn-fuzz-rate-XXXXXX")"
    mkdir "$scratch/corpus"
    cp "$root/fuzz/corpus/$target/"* "$scratch/corpus/"
    start=$(date +%s.%N)
    out=$( { TMPDIR="$scratch" /usr/bin/time -f "cpu %U %S" "$dir/${target}_fuzzer" -runs="$runs" \
             -max_len=2048 -timeout=10 -print_final_stats=1 "$scratch/corpus"; } 2>&1)
    end=$(date +%s.%N)
    rm -rf "$scratch"
    own=$(echo "$out" | sed -n 's/^stat::average_exec_per_sec: *//p')
    cpu=$(echo "$out" | awk '/^cpu /{print $2 + $3}')
    printf '%-10s %-40s %8s %10.0f %12.0f\n' "$target" "$dir" "$own" \
      "$(echo "$runs / ($end - $start)" | bc -l)" "$(echo "$runs / $cpu" | bc -l)"
  done
done
