#!/usr/bin/env bash
# Builds Plotwyn and starts it in the bundled examples folder.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
plotwyn_install_missing
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target plotwyn
cd "$root/examples"
exec "$root/build/release/src/plotwyn" "$@"
