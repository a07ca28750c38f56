#!/usr/bin/env bash
# Builds and runs every test: a normal build and an address+undefined sanitizer build,
# then the fuzz targets for a short fixed number of runs when clang is present.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
plotwyn_install_missing
jobs="$(nproc)"

for preset in release sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -S "$root" >/dev/null
  cmake --build "$root/build/$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --test-dir "$root/build/$preset" --output-on-failure -j "$jobs"
done

if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh"
fi
echo "All tests passed."
