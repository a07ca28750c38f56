#!/usr/bin/env bash
# Builds and runs every test: the "ci" workflow (release build, every test and the
# formatting check), the "ci-sanitize" workflow (address and undefined-behaviour sanitizer
# build, every test), then the fuzz targets for a short fixed number of runs.
# Both workflows are developer builds: every warning is an error.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
plotwyn_install_missing "${plotwyn_build_packages[@]}" "${plotwyn_test_packages[@]}"
# As many jobs as cores unless the caller says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cd "$root"

for workflow in ci ci-sanitize; do
  echo "== workflow $workflow"
  cmake --workflow --preset "$workflow"
done

"$root/scripts/fuzz.sh"
echo "All tests passed."
