#!/bin/sh
# A 10,000-key script, NEW beside OLD (two builds of the program) in one run of farm-bench:
# in the bundled examples' folder, the title window's key and then 9,999 moves of the main
# menu's highlight, each of which redraws menu lines and so logs them in text.log (about
# 290,000 lines). Both builds must write the same text.log.
#
#   bench/script_vs_old.sh OLD_PLOTWYN NEW_PLOTWYN [RUNS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
old=$1
new=$2
runs=${3:-5}
work=$(mktemp -d /tmp/plotwyn-script-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/"* "$work/"
cd "$work"
printf 'SPACE DOWN*9999\n' > keys.txt

farm-bench -n "$runs" --vs "$old --script keys.txt --shots old" -- "$new" --script keys.txt --shots new
cmp -s old/text.log new/text.log || { echo "the two builds log different texts" >&2; exit 1; }
echo "text.log: $(wc -l < new/text.log) lines, the same from both builds"
