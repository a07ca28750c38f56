#!/usr/bin/env bash
# Measures what Plotwyn costs while it waits for a key, in every waiting state of the program:
# the window backend under a virtual X display (Xvfb, 1920 x 1080), driven by synthetic key
# presses (xdotool), the process's user and system time (all its threads) read from
# /proc/PID/stat over a span of seconds in each state, divided by the wall time of the span.
#
#   bench/idle_cpu.sh [SECONDS] [PLOTWYN_BINARY...]
#
# Default: 10 s per state, the release build. Several binaries (an older build beside the
# current one, say) are measured one after the other in the same run. Prints one line per
# state and binary: the share of one core in percent. With IDLE_CPU_SHOTS=DIR set, a
# picture of the screen in each state is written to DIR (RUN-NN-state.png) for a look at
# what was measured. The program runs on a copy of examples/, the map with the companion of
# the README's walk (tests/app_data/extras/WALK.MPX). Needs xvfb-run, xdotool, and
# netpbm and xwd for the pictures; as root it installs what is missing with apt-get.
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
stop() {  # the program holds unsaved changes here and refuses a polite close: kill it
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
cleanup() {
  [ -n "$pid" ] && stop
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

state=0
measure() {  # NAME: the share of a core spent over $seconds in the current state
  sleep 1  # let the screen settle after the key
  state=$(( state + 1 ))
  if [ -n "${IDLE_CPU_SHOTS:-}" ]; then
    mkdir -p "$IDLE_CPU_SHOTS"
    local name="${1//[^A-Za-z0-9]/_}"
    xwd -root -silent | xwdtopnm 2>/dev/null |
      pnmtopng >"$IDLE_CPU_SHOTS/$(printf '%d-%02d' "$run" "$state")-$name.png"
  fi
  local before after start end hz
  hz="$(getconf CLK_TCK)"
  before="$(ticks)"
  start="$(date +%s.%N)"
  sleep "$seconds"
  after="$(ticks)"
  end="$(date +%s.%N)"
  awk -v n="$1" -v t=$(( after - before )) -v hz="$hz" -v t0="$start" -v t1="$end" \
    'BEGIN { printf "  %-40s %5.2f %% of a core\n", n, 100 * t / (hz * (t1 - t0)) }'
}

press() { xdotool key --delay 150 "$@"; sleep 0.3; }

echo "idle CPU, $(date -u '+%F %H:%M') UTC, ${seconds} s per state, $(nproc) cores," \
  "Xvfb 1920 x 1080, $(getconf CLK_TCK) ticks a second"
run=0
for binary in "$@"; do
  run=$(( run + 1 ))
  state=0
  echo "$binary"
  rm -rf "$work/run" && mkdir -p "$work/run" && cd "$work/run"
  # The bundled examples: a map to edit, save as PCX and print, an icon library to edit.
  cp "$root/examples/"* .
  cp "$root/tests/app_data/extras/WALK.MPX" SAMPLE.MPX
  "$binary" --printer "$work/run/LPT1.PRN" >/dev/null 2>&1 &
  pid=$!
  window="$(xdotool search --sync --class '^plotwyn$' | head -n 1)"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  measure "title window (a key wait)"
  press space
  measure "main menu"
  press m
  measure "Memory window"
  press space h
  measure "Hex Map Editor menu"
  # Load: the file-name prompt with its blinking cursor, then its F1 search path.
  press l
  measure "line input (map load)"
  press F1
  measure "line input (search path)"
  press Escape Escape
  # Save, PCX, F2: the options window's list; then Print: the resolution list.
  press s p F2
  measure "list choice (PCX options)"
  press Escape Escape p
  measure "list choice (LaserJet resolutions)"
  press Escape n  # Esc leaves the print at its list
  measure "yes/no menu (New)"
  press Escape e
  measure "editing screen, Blinking cursor"
  press F9 d
  measure "editing screen, Dotted cursor"
  press Tab
  measure "icon palette (Tab)"
  press Escape alt+k Up
  measure "editing screen, marking a block (Alt+K)"
  press Escape
  # The waits of the keys for layers, paths, sides and labels (the map has the companion
  # of the README's walk): the edge after Alt+B, the label's line input, the two windows.
  press F9 b alt+b
  measure "edge of a side (Alt+B)"
  press Up alt+l
  measure "line input (Alt+L label)"
  press Escape alt+i
  measure "cell window (Alt+I)"
  press space alt+h
  measure "added keys window (Alt+H)"
  press space space space
  # An icon erased at the cursor changes the map, so that New asks whether to save it.
  press F9 b Delete Escape n y
  measure "save question (New after a change)"
  press Escape Escape
  measure "main menu again"
  press i
  measure "Icon Editor menu"
  press e
  measure "icon chooser"
  press Return
  measure "command editor menu"
  press d
  measure "command editor, flickering cross (Draw)"
  press Escape c
  measure "command list, line input"
  stop
done
