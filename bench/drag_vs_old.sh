#!/bin/sh
# A long drag through a list, NEW beside OLD (two builds of the program) in one run of
# farm-bench: in the bundled examples' folder, the printer's list of resolutions with twenty
# drags across its first line, 10,000 motion events in all, then Esc. A build that draws the
# list once per motion event is slow here; both builds must end on the same picture.
#
#   bench/drag_vs_old.sh OLD_PLOTWYN NEW_PLOTWYN [RUNS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
old=$1
new=$2
runs=${3:-5}
work=$(mktemp -d /tmp/plotwyn-drag-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/"* "$work/"
cd "$work"
{
  printf 'SPACE "h" "p" '
  i=0
  while [ $i -lt 20 ]; do
    printf 'DRAG 100 230 600 230 '
    i=$((i + 1))
  done
  printf '@shot dragged ESC\n'
} > keys.txt

farm-bench -n "$runs" --vs "$old --script keys.txt --shots old" -- "$new" --script keys.txt --shots new
cmp -s old/dragged.png new/dragged.png || { echo "the two builds end on different pictures" >&2; exit 1; }
echo "dragged.png: the same from both builds"
