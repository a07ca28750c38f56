#!/usr/bin/env bash
# Builds Plotwyn (the "run" preset: the program alone, a plain Release build) and starts it
# in the bundled examples folder. Installs only what building and running need.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
plotwyn_install_missing "${plotwyn_build_packages[@]}"
cd "$root"
cmake --preset run >/dev/null
cmake --build --preset run
cd "$root/examples"
exec "$root/build/run/src/plotwyn" "$@"
