#!/bin/sh
# Our PCX export of the largest map (50 x 100, an icon on every cell, Scale 9.99, Aspect 1),
# with --jobs 1 and with the default (every core), against netpbm's ppmtopcx encoding the
# same picture from a PBM file, side by side in one run: wall time (best of RUNS, the three
# taking turns) and peak resident memory of each whole process, from /usr/bin/time -v. Our
# two files must be equal, and both decoded with pcxtoppm must hold ppmtopcx's pixels.
#
#   bench/pcx_vs_ppmtopcx.sh [PLOTWYN_BINARY] [RUNS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
plotwyn=${1:-$here/build/release/src/plotwyn}
runs=${2:-5}

if [ ! -x /usr/bin/time ]; then
  echo "installing the Debian package time for /usr/bin/time -v" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y time >/dev/null; else sudo apt-get install -y time >/dev/null; fi
fi
for tool in pcxtoppm ppmtopcx ppmtopgm pgmtopbm; do
  command -v "$tool" >/dev/null || { echo "netpbm's $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/plotwyn-pcx-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/TERRAIN.ICO" "$work/"

# The map: 100 columns x 100 rows, every cell a terrain icon.
awk 'BEGIN {
  split("GRASS FOREST WATER HILLS MOUNTAIN TOWN", names, " ")
  printf "HEXMAPVER1.0\r\n50\r\n100\r\n"
  for (c = 1; c <= 100; c++)
    for (r = 1; r <= 100; r++)
      printf "%d\r\n%s\r\n", c * 256 + r, names[(c * 7 + r * 3) % 6 + 1]
}' > "$work/LARGEST.MAP"

# Runs a command under /usr/bin/time -v, its standard output to OUT; prints "SECONDS
# KILOBYTES": the wall time to the millisecond (the clock read around it), the peak resident
# memory from /usr/bin/time.
measure() {
  out=$1; shift
  start=$(date +%s%N)
  /usr/bin/time -v "$@" 2> "$work/time.txt" > "$out" || { cat "$work/time.txt" >&2; exit 1; }
  end=$(date +%s%N)
  awk -F': ' -v ns=$((end - start)) '/Maximum resident set size/ { kb = $2 }
              END { printf "%.3f %d\n", ns / 1e9, kb }' "$work/time.txt"
}

ours() {
  echo "$plotwyn" export --icons "$work/TERRAIN.ICO" --scale 9.99 --aspect 1
}

# The picture as PBM, made once from our file (not timed).
$(ours) "$work/LARGEST.MAP" "$work/ours.pcx"
pcxtoppm "$work/ours.pcx" | ppmtopgm | pgmtopbm -threshold > "$work/picture.pbm"

smaller() { awk -v a="${1:-$2}" -v b="$2" 'BEGIN { print (b < a ? b : a) }'; }
best_serial=; best_ours=; best_theirs=; rss_serial=; rss_ours=; rss_theirs=
i=0
while [ "$i" -lt "$runs" ]; do
  set -- $(measure /dev/null $(ours) --jobs 1 "$work/LARGEST.MAP" "$work/serial.pcx")
  best_serial=$(smaller "$best_serial" "$1"); rss_serial=$2
  set -- $(measure /dev/null $(ours) "$work/LARGEST.MAP" "$work/ours.pcx")
  best_ours=$(smaller "$best_ours" "$1"); rss_ours=$2
  set -- $(measure "$work/theirs.pcx" ppmtopcx "$work/picture.pbm")
  best_theirs=$(smaller "$best_theirs" "$1"); rss_theirs=$2
  i=$((i + 1))
done

# Our two files must be equal, and decode to ppmtopcx's pixels.
pcxtoppm "$work/ours.pcx" > "$work/ours.ppm" 2>/dev/null
pcxtoppm "$work/theirs.pcx" > "$work/theirs.ppm" 2>/dev/null
if cmp -s "$work/ours.ppm" "$work/theirs.ppm" && cmp -s "$work/ours.pcx" "$work/serial.pcx"; then
  same=yes
else
  same=NO
fi

ratio() { awk -v a="$1" -v b="$best_theirs" 'BEGIN { printf "%.3f", a / b }'; }
echo "date:                   $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
echo "picture:                $(head -c 20 "$work/ours.ppm" | sed -n 2p) pixels, ours $(wc -c < "$work/ours.pcx") bytes, ppmtopcx $(wc -c < "$work/theirs.pcx") bytes"
echo "plotwyn export --jobs 1: $best_serial s (best of $runs), peak RSS $rss_serial KB, $(ratio "$best_serial") of ppmtopcx's time"
echo "plotwyn export:         $best_ours s (best of $runs), peak RSS $rss_ours KB, $(ratio "$best_ours") of ppmtopcx's time"
echo "ppmtopcx:               $best_theirs s (best of $runs), peak RSS $rss_theirs KB"
echo "same pixels, same file: $same"
[ "$same" = yes ]
