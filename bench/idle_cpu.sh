#!/usr/bin/env bash
# Measures what Plotwyn costs while it waits for a key: the window backend under a virtual X
# display (Xvfb), driven by synthetic key presses (xdotool), the process's user and system
# time read from /proc/PID/stat over a span of seconds in each waiting state.
#
#   bench/idle_cpu.sh [PLOTWYN_BINARY] [SECONDS]
#
# Prints one line per state: its name and the share of one core in percent. Needs xvfb-run
# and xdotool; as root it installs what is missing with apt-get.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$(realpath "${1:-$root/build/release/src/plotwyn}")"
seconds="${2:-10}"

need() {
  local tool="$1" package="$2"
  command -v "$tool" >/dev/null && return 0
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "$package" >/dev/null
  else
    echo "idle_cpu.sh: $tool is missing; run: sudo apt-get install -y $package" >&2
    exit 2
  fi
}

if [ "${IDLE_CPU_INNER:-}" != 1 ]; then
  need xvfb-run xvfb
  need xdotool xdotool
  [ -x "$binary" ] || { echo "idle_cpu.sh: no program at $binary" >&2; exit 2; }
  export IDLE_CPU_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$binary" "$seconds"
fi

# Inside the virtual display from here on.
work="$(mktemp -d)"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A configuration that names no files, so nothing waits before the title window.
printf 'HEXMAPED1.0\r\n6\r\n\r\n\r\n' >"$work/PLOTWY.CFG"
cd "$work"
"$binary" --printer "$work/LPT1.PRN" &
pid=$!

window="$(xdotool search --sync --name '^Plotwyn$' | head -n 1)"
xdotool windowfocus --sync "$window" 2>/dev/null || true

ticks() {  # utime + stime of the program, in clock ticks
  local stat
  stat="$(cat "/proc/$pid/stat")"
  stat="${stat##*) }"  # the fields after the command name
  set -- $stat
  echo $(( ${12} + ${13} ))
}

measure() {  # NAME: the share of a core spent over $seconds in the current state
  sleep 1  # let the screen settle after the key
  local before after hz
  hz="$(getconf CLK_TCK)"
  before="$(ticks)"
  sleep "$seconds"
  after="$(ticks)"
  awk -v n="$1" -v t=$(( after - before )) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%-28s %5.2f %% of a core\n", n, 100 * t / (hz * s) }'
}

press() { xdotool key --delay 100 "$@"; }

echo "idle CPU, $(date -u +%F), ${seconds} s per state, $(nproc) cores"
measure "title window"
press space
measure "main menu"
press m
measure "Memory window"
press space
# Hexmaps, Load: the file-name prompt with its blinking cursor.
press h l
measure "line input (map load)"
press F1
measure "line input (search path)"
press Escape Escape Escape
measure "main menu again"
