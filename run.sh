#!/usr/bin/env bash
# Builds Plotwyn (the "run" preset: the program alone, a plain Release build) and starts it
# where it was started, so that FILE arguments are taken from there. Started with no
# PLOTWY.CFG and no file named, Plotwyn works in its own folder ($XDG_DATA_HOME/plotwyn),
# made on the first start with a copy of the bundled examples; the examples/ of the source
# tree are never written. Installs only what building and running need.
# PLOTWYN_PROGRAM names a program already built to start instead of building one.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
program="${PLOTWYN_PROGRAM:-}"
if [ -z "$program" ]; then
  source "$root/scripts/setup.sh"
  plotwyn_install_missing "${plotwyn_build_packages[@]}"
  (cd "$root" && cmake --preset run >/dev/null && cmake --build --preset run)
  program="$root/build/run/src/plotwyn"
fi
PLOTWYN_EXAMPLES="$root/examples" exec "$program" "$@"
