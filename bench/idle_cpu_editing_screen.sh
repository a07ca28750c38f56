#!/bin/bash
# The CPU that the editing screen costs at rest in the window backend, with each cursor
# style: the program runs under Xvfb on the bundled examples, keys sent with xdotool open
# Hexmaps -> Edit (and F9 -> Dotted), then its CPU time is read from /proc over 10 s.
#
#   bench/idle_cpu_editing_screen.sh [build/release/src/plotwyn]
#
# Needs xvfb-run and xdotool. Prints one line per cursor style.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
  binary=$(realpath "${1:-build/release/src/plotwyn}")
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$binary"
fi
binary=$2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/examples/* "$work"
cd "$work"

measure() {
  local style=$1
  shift
  "$binary" &
  local pid=$!
  sleep 2
  local window
  window=$(xdotool search --sync --pid "$pid" | head -1)
  for key in "$@"; do
    xdotool key --window "$window" "$key"
    sleep 0.3
  done
  sleep 2
  local ticks before after start end
  ticks=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  start=$(date +%s.%N)
  sleep 10
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  end=$(date +%s.%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v s="$style" -v b="$before" -v a="$after" -v t="$ticks" -v t0="$start" -v t1="$end" \
    'BEGIN { printf "%-8s %.2f %% of a core over %.1f s\n", s, 100 * (a - b) / t / (t1 - t0), t1 - t0 }'
}

measure Blinking space h e
measure Dotted space h e F9 d
