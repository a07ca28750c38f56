#!/usr/bin/env bash
# Builds the fuzz targets with clang (the "fuzz" preset) and runs each reader's target for
# a short, fixed number of runs, starting from its seed corpus in fuzz/corpus/<target>/.
# New inputs found on the way go to a scratch copy; the committed seeds stay as they are.
# Without clang++ the fuzzing is skipped with a message.
#
# ./test.sh runs the short fixed run. After a change to a reader, run longer, for example
#   PLOTWYN_FUZZ_RUNS=3000000 scripts/fuzz.sh
# which takes some minutes per target at the rates bench/README.md gives; a crash, leak or
# timeout stops it and keeps the input in build/fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${PLOTWYN_FUZZ_RUNS:-5000}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz: clang++ not found, fuzzing skipped"
  exit 0
fi

echo "== fuzz build"
cmake --preset fuzz -S "$root" >/dev/null
cmake --build "$root/build/fuzz" -j "$(nproc)" --target config_fuzzer icon_file_fuzzer map_file_fuzzer tmx_reader_fuzzer companion_fuzzer

scratch="$(mktemp -d /tmp/plotwyn-fuzz-run-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
for target in config icon_file map_file tmx_reader companion; do
  echo "== fuzz $target: $runs runs"
  mkdir -p "$scratch/$target"
  cp "$root/fuzz/corpus/$target/"* "$scratch/$target/"
  # The targets read their inputs from memory; what they write goes to a scratch directory
  # of their own, and crash reports land in $scratch.
  if ! TMPDIR="$scratch" "$root/build/fuzz/fuzz/${target}_fuzzer" -runs="$runs" -max_len=2048 -timeout=10 \
      -artifact_prefix="$scratch/" -print_final_stats=1 "$scratch/$target" \
      >"$scratch/$target.log" 2>&1; then
    cat "$scratch/$target.log"
    for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-*; do
      [ -e "$crash" ] && cp "$crash" "$root/build/fuzz/" && echo "input kept as build/fuzz/$(basename "$crash")"
    done
    echo "== fuzz $target FAILED"
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units)" "$scratch/$target.log" || true
done
