#!/usr/bin/env bash
# The page's figures beside the desktop's, in one run:
#   1. the sample map's full redraw (bench/redraw/sample_redraw.cpp), built for the browser's
#      engine and run by Node, against the desktop build, timed side by side by farm-bench
#      (the whole process, A = web, B = desktop) and by each program itself;
#   2. the size of the page's files (the export's with them);
#   3. the page in headless Chromium (bench/web_page.mjs): how soon it waits for the first
#      key, and what it costs while it waits.
#
#   bench/web_vs_native.sh [REDRAWS]     default 2000; needs the web and release builds
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
redraws="${1:-2000}"
web="$root/build/web/web/plotwyn_redraw_bench.js"
native="$root/build/release/bench/plotwyn_redraw_bench"
page="$root/build/web/page"
for f in "$web" "$native" "$page/plotwyn.wasm"; do
  [ -e "$f" ] || { echo "web_vs_native.sh: no $f (cmake --workflow --preset web; cmake --build --preset release)" >&2; exit 2; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Node 18 and later fetch the .wasm through fetch(), which takes no file path: off.
farm-bench -n 5 --timeout 600 --vs "sh -c 'exec $native $redraws >>$out/native 2>&1'" \
  -- sh -c "exec node --no-experimental-fetch $web $redraws >>$out/web 2>&1"
echo "web:     $(tail -1 "$out/web")"
echo "desktop: $(tail -1 "$out/native")"
ls -l "$page"/index.html "$page"/plotwyn.js "$page"/plotwyn.wasm "$page"/plotwyn.data \
  "$page"/plotwyn_export.js "$page"/plotwyn_export.wasm "$page"/export_worker.js
node "$root/bench/web_page.mjs" "$page" "${WEB_IDLE_SECONDS:-10}"
