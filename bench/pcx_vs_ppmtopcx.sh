#!/bin/sh
# Our PCX export of the largest map (50 x 100, an icon on every cell, Scale 9.99, Aspect 1)
# against netpbm's ppmtopcx encoding the same picture from a PBM file, side by side in one
# run: wall time (best of RUNS, the two taking turns) and peak resident memory of each whole
# process, from /usr/bin/time -v. Both files are decoded with pcxtoppm and must hold the same
# pixels.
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
# KILOBYTES".
measure() {
  out=$1; shift
  /usr/bin/time -v "$@" 2> "$work/time.txt" > "$out" || { cat "$work/time.txt" >&2; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                                         for (i = 1; i <= n; i++) s = s * 60 + t[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.3f %d\n", s, kb }' "$work/time.txt"
}

export_ours() {
  "$plotwyn" export --icons "$work/TERRAIN.ICO" --scale 9.99 --aspect 1 \
    "$work/LARGEST.MAP" "$work/ours.pcx"
}

# The picture as PBM, made once from our file (not timed).
export_ours
pcxtoppm "$work/ours.pcx" | ppmtopgm | pgmtopbm -threshold > "$work/picture.pbm"

best_ours=; best_theirs=; rss_ours=; rss_theirs=
i=0
while [ "$i" -lt "$runs" ]; do
  set -- $(measure /dev/null "$plotwyn" export --icons "$work/TERRAIN.ICO" --scale 9.99 \
             --aspect 1 "$work/LARGEST.MAP" "$work/ours.pcx")
  ours_s=$1; rss_ours=$2
  set -- $(measure "$work/theirs.pcx" ppmtopcx "$work/picture.pbm")
  theirs_s=$1; rss_theirs=$2
  best_ours=$(awk -v a="${best_ours:-$ours_s}" -v b="$ours_s" 'BEGIN { print (b < a ? b : a) }')
  best_theirs=$(awk -v a="${best_theirs:-$theirs_s}" -v b="$theirs_s" 'BEGIN { print (b < a ? b : a) }')
  i=$((i + 1))
done

# Both files must decode to the same pixels.
pcxtoppm "$work/ours.pcx" > "$work/ours.ppm" 2>/dev/null
pcxtoppm "$work/theirs.pcx" > "$work/theirs.ppm" 2>/dev/null
if cmp -s "$work/ours.ppm" "$work/theirs.ppm"; then same=yes; else same=NO; fi

echo "date:            $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "picture:         $(head -c 20 "$work/ours.ppm" | sed -n 2p) pixels, ours $(wc -c < "$work/ours.pcx") bytes, ppmtopcx $(wc -c < "$work/theirs.pcx") bytes"
echo "plotwyn export:  $best_ours s (best of $runs), peak RSS $rss_ours KB"
echo "ppmtopcx:        $best_theirs s (best of $runs), peak RSS $rss_theirs KB"
echo "ratio:           $(awk -v a="$best_ours" -v b="$best_theirs" 'BEGIN { printf "%.2f", a / b }') of ppmtopcx's time"
echo "same pixels:     $same"
[ "$same" = yes ]
