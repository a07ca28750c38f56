#!/usr/bin/env bash
# CPU of the program at rest in three waiting states of the icon command editor, side by
# side in one run of the window backend under Xvfb: the editor's menu bar, the flickering
# cross of Draw, and the line input of the command list. Each is measured from /proc over
# 10 s (user + system time of all threads) while nothing is typed.
# Usage: bench/idle_cpu_icon_editor.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
plotwyn="$build/src/plotwyn"
[ -x "$plotwyn" ] || { echo "build the program first: $plotwyn is missing" >&2; exit 1; }
for tool in xvfb-run xdotool bc; do
  if ! command -v "$tool" >/dev/null; then
    apt-get install -y -qq xvfb xdotool bc >/dev/null
  fi
done

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root/examples/TERRAIN.ICO" "$work/"
printf 'HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\n\r\n' > "$work/PLOTWY.CFG"
cd "$work"
"$plotwyn" > /dev/null 2>&1 &
pid=$!
sleep 2
window=$(xdotool search --sync --name Plotwyn | head -1)
key() { xdotool key --window "$window" "$@"; sleep 0.5; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
  sleep 1
  local t0 s0 t1 s1
  t0=$(ticks); s0=$(date +%s.%N)
  sleep 10
  t1=$(ticks); s1=$(date +%s.%N)
  printf '%-28s %5.2f %% of a core\n' "$1" \
    "$(echo "($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0) * 100" | bc -l)"
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores"
key space                  # the title window
key i; key e; key Return   # the command editor on the first icon
measure "menu bar"
key d
measure "flickering cross (Draw)"
key Escape; key c
measure "command list line input"
