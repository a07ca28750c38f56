#!/usr/bin/env bash
# Builds and runs every test: the "ci" workflow (release build, every test and the
# formatting check), the "ci-sanitize" workflow (address and undefined-behaviour sanitizer
# build, every test), the "web" workflow (the page, with emscripten) and its browser test,
# then the fuzz targets for a short fixed number of runs.
# The workflows are developer builds: every warning is an error.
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

# The web page: built with emscripten and tested in headless Chromium against the release
# build's program. Skipped, with a word, only where emcc is missing.
if command -v emcc >/dev/null; then
  echo "== workflow web"
  cmake --workflow --preset web
  echo "== browser test"
  node "$root/web/test/browser_test.mjs" "$root/build/web/page" "$root/build/release/src/plotwyn"
else
  echo "== web: skipped: emcc is not installed (apt-get install emscripten)"
fi

"$root/scripts/fuzz.sh"
echo "All tests passed."
