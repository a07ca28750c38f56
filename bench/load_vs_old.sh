#!/bin/sh
# Reading back map files of all 65,536 keys, NEW beside OLD (two builds of the program) in one
# run of farm-bench: the export of each file to a 5 x 5 PCX without icons, so that the read
# is nearly all of it. The files: the keys ascending and descending (what the program saves
# for a map painted in either order) and at random (a hand-made file). Both builds must
# write the same PCX.
#
#   bench/load_vs_old.sh OLD_PLOTWYN NEW_PLOTWYN [RUNS]
set -eu

old=$1
new=$2
runs=${3:-5}
work=$(mktemp -d /tmp/plotwyn-load-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

for order in ascending descending random; do
  awk -v order=$order 'BEGIN {
    printf "HEXMAPVER1.0\r\n5\r\n5\r\n"
    for (k = 0; k < 65536; k++) key[k] = order == "descending" ? 65535 - k : k
    if (order == "random") {
      srand(28)
      for (k = 65535; k > 0; k--) { j = int(rand() * (k + 1)); t = key[k]; key[k] = key[j]; key[j] = t }
    }
    for (k = 0; k < 65536; k++) printf "%d\r\nROAD\r\n", key[k]
  }' > "$work/$order.map"
  "$old" export --no-icons --scale 1 "$work/$order.map" "$work/old.pcx"
  "$new" export --no-icons --scale 1 "$work/$order.map" "$work/new.pcx"
  cmp -s "$work/old.pcx" "$work/new.pcx" || { echo "$order: the two builds differ" >&2; exit 1; }
  echo "== $order: NEW (A) beside OLD (B)"
  farm-bench -n "$runs" --timeout 600 \
    --vs "$old export --no-icons --scale 1 $work/$order.map $work/old.pcx" \
    -- "$new" export --no-icons --scale 1 "$work/$order.map" "$work/new.pcx"
done
