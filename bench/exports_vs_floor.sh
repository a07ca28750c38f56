#!/bin/sh
# The raster exports of the largest map (50 x 100, every cell one of nine icons, Scale 9.99,
# 15,036 x 20,081 pixels) against their floors, each pair side by side in one run of
# farm-bench (the two commands taking turns, the median quoted):
#   - PNG, --jobs 1 and every core, beside netpbm's pnmtopng encoding the same picture;
#   - PCX, --jobs 1 and every core, beside writing a file of the PCX's size from /dev/zero;
#   - the PCX of a hand-made file of 1,000,000 cells (random keys over all 65,536, most of
#     them off the map, as a careless tool might write) at Scale 9.99 beside the same at
#     Scale 1: with the cells sorted into strips once the cost grows with cells + strips,
#     not cells x strips;
#   - with OLD_PLOTWYN, the PNG and the 1 M-cell PCX of the older build beside this one.
# The PNG decodes to pnmtopng's pixels, and the files of both builds are compared.
#
#   bench/exports_vs_floor.sh [PLOTWYN] [OLD_PLOTWYN] [RUNS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
new=$(realpath "${1:-$here/build/release/src/plotwyn}")
old=${2:+$(realpath "$2")}
runs=${3:-5}
for tool in farm-bench pnmtopng pngtopnm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/plotwyn-floor-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/TERRAIN.ICO" "$work/"
cd "$work"

awk 'BEGIN {
  split("WOODS HILLS WATER FOREST MOUNTAIN TOWN RDNE_SW RIVNE_S GRASS", names, " ")
  printf "HEXMAPVER1.0\r\n50\r\n100\r\n"
  for (c = 1; c <= 100; c++)
    for (r = 1; r <= 100; r++)
      printf "%d\r\n%s\r\n", c * 256 + r, names[(c * 3 + r) % 9 + 1]
}' > largest.map
awk 'BEGIN {
  split("WOODS HILLS WATER FOREST MOUNTAIN TOWN RDNE_SW RIVNE_S GRASS", names, " ")
  srand(28)
  printf "HEXMAPVER1.0\r\n50\r\n100\r\n"
  for (i = 0; i < 1000000; i++) {
    key = int(rand() * 65536)
    printf "%d\r\n%s\r\n", key, names[key % 9 + 1]
  }
}' > million.map

export_cmd() {  # BINARY ARGS...: the export of the largest map's icons
  b=$1; shift
  echo "$b export --icons TERRAIN.ICO $*"
}
pair() {  # TITLE RUNS A B
  echo "== $1"
  farm-bench -n "$2" --timeout 900 --vs "$4" -- $3 2>&1 | grep -E "^(A|B) =|wall|peak|A/B"
}

$(export_cmd "$new" --scale 9.99 largest.map ours.png)
pngtopnm ours.png > picture.pbm
pair "PNG --jobs 1 (A) beside pnmtopng (B)" 3 \
  "$(export_cmd "$new" --scale 9.99 --jobs 1 largest.map serial.png)" "sh -c 'pnmtopng picture.pbm > theirs.png'"
pair "PNG on every core (A) beside pnmtopng (B)" 3 \
  "$(export_cmd "$new" --scale 9.99 largest.map ours.png)" "sh -c 'pnmtopng picture.pbm > theirs.png'"
cmp -s picture.pbm "$(pngtopnm theirs.png > theirs.pbm; echo theirs.pbm)" &&
  cmp -s picture.pbm "$(pngtopnm serial.png > serial.pbm; echo serial.pbm)" ||
  { echo "the PNGs hold different pixels" >&2; exit 1; }
echo "PNG: ours $(stat -c %s ours.png) bytes, pnmtopng's $(stat -c %s theirs.png) bytes, the same pixels"

$(export_cmd "$new" --scale 9.99 largest.map ours.pcx)
size=$(stat -c %s ours.pcx)
pair "PCX --jobs 1 (A) beside head -c $size /dev/zero > f (B)" "$runs" \
  "$(export_cmd "$new" --scale 9.99 --jobs 1 largest.map serial.pcx)" "sh -c 'head -c $size /dev/zero > zero.bin'"
pair "PCX on every core (A) beside head -c $size /dev/zero > f (B)" "$runs" \
  "$(export_cmd "$new" --scale 9.99 largest.map ours.pcx)" "sh -c 'head -c $size /dev/zero > zero.bin'"
cmp -s ours.pcx serial.pcx || { echo "the PCX files differ" >&2; exit 1; }

pair "1 M cells, PCX --jobs 1 at Scale 9.99 (A) beside Scale 1 (B)" "$runs" \
  "$(export_cmd "$new" --heap 200000000 --scale 9.99 --jobs 1 million.map m9.pcx)" \
  "$(export_cmd "$new" --heap 200000000 --scale 1 --jobs 1 million.map m1.pcx)"

if [ -n "$old" ]; then
  pair "PNG --jobs 1: this build (A) beside OLD (B)" 3 \
    "$(export_cmd "$new" --scale 9.99 --jobs 1 largest.map serial.png)" \
    "$(export_cmd "$old" --scale 9.99 --jobs 1 largest.map old.png)"
  pngtopnm old.png | cmp -s - picture.pbm || { echo "OLD's PNG holds other pixels" >&2; exit 1; }
  echo "PNG: this build $(stat -c %s serial.png) bytes, OLD $(stat -c %s old.png) bytes, the same pixels"
  pair "PCX --jobs 1: this build (A) beside OLD (B)" "$runs" \
    "$(export_cmd "$new" --scale 9.99 --jobs 1 largest.map serial.pcx)" \
    "$(export_cmd "$old" --scale 9.99 --jobs 1 largest.map old.pcx)"
  cmp -s old.pcx serial.pcx || { echo "OLD's PCX differs" >&2; exit 1; }
  pair "1 M cells at Scale 9.99, --jobs 1: this build (A) beside OLD (B)" 3 \
    "$(export_cmd "$new" --heap 200000000 --scale 9.99 --jobs 1 million.map m9.pcx)" \
    "$(export_cmd "$old" --heap 200000000 --scale 9.99 --jobs 1 million.map old9.pcx)"
  cmp -s m9.pcx old9.pcx || { echo "OLD's 1 M-cell PCX differs" >&2; exit 1; }
  echo "PCX files equal to OLD's"
fi
