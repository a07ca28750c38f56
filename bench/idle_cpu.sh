#!/usr/bin/env bash
# Measures what Plotwyn costs while it waits for a key: the window backend under a virtual X
# display (Xvfb, 1920 x 1080), driven by synthetic key presses (xdotool), the process's user
# and system time read from /proc/PID/stat over a span of seconds in each waiting state.
#
#   bench/idle_cpu.sh [SECONDS] [PLOTWYN_BINARY...]
#
# Default: 10 s per state, the release build. Several binaries (an older build beside the
# current one, say) are measured one after the other in the same run. Prints one line per
# state and binary: the share of one core in percent. With IDLE_CPU_SHOTS=DIR set, a
# picture of the screen in each state is written to DIR for a look at what was measured.
# The program runs on a copy of examples/. Needs xvfb-run, xdotool, and netpbm and xwd for
# the pictures; as root it installs what is missing with apt-get.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${IDLE_CPU_INNER:-}" != 1 ]; then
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
  need xvfb-run xvfb
  need xdotool xdotool
  [ -n "${IDLE_CPU_SHOTS:-}" ] && need xwdtopnm netpbm && need xwd x11-apps
  seconds="${1:-10}"
  shift || true
  binaries=()
  for b in "${@:-$root/build/release/src/plotwyn}"; do
    [ -x "$b" ] || { echo "idle_cpu.sh: no program at $b" >&2; exit 2; }
    binaries+=("$(realpath "$b")")
  done
  export IDLE_CPU_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$seconds" "${binaries[@]}"
fi

# Inside the virtual display from here on.
seconds="$1"
shift
work="$(mktemp -d)"
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

ticks() {  # utime + stime of the program, in clock ticks
  local stat
  stat="$(cat "/proc/$pid/stat")"
  stat="${stat##*) }"  # the fields after the command name
  set -- $stat
  echo $(( ${12} + ${13} ))
}

measure() {  # NAME: the share of a core spent over $seconds in the current state
  sleep 1  # let the screen settle after the key
  if [ -n "${IDLE_CPU_SHOTS:-}" ]; then
    mkdir -p "$IDLE_CPU_SHOTS"
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$IDLE_CPU_SHOTS/$run-${1// /_}.png"
  fi
  local before after hz
  hz="$(getconf CLK_TCK)"
  before="$(ticks)"
  sleep "$seconds"
  after="$(ticks)"
  awk -v n="$1" -v t=$(( after - before )) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "  %-26s %5.2f %% of a core\n", n, 100 * t / (hz * s) }'
}

press() { xdotool key --delay 100 "$@"; }

echo "idle CPU, $(date -u +%F), ${seconds} s per state, $(nproc) cores, Xvfb 1920 x 1080"
run=0
for binary in "$@"; do
  run=$(( run + 1 ))
  echo "$binary"
  rm -rf "$work/run" && mkdir -p "$work/run" && cd "$work/run"
  # The bundled examples: a map to save as PCX and to print; nothing waits at start.
  cp "$root/examples/"* .
  "$binary" --printer "$work/run/LPT1.PRN" &
  pid=$!
  window="$(xdotool search --sync --name '^Plotwyn$' | head -n 1)"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  measure "title window"
  press space
  measure "main menu"
  press m
  measure "Memory window"
  press space
  press h
  measure "Hex Map Editor menu"
  # Load: the file-name prompt with its blinking cursor.
  press l
  measure "line input (map load)"
  press F1
  measure "line input (search path)"
  press Escape Escape
  # Save, PCX, F2: the options window's list; then Print: the resolution list.
  press s p F2
  measure "list choice (PCX options)"
  press Escape Escape p
  measure "list choice (LaserJet)"
  press Escape Escape
  measure "main menu again"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
done
