#!/usr/bin/env bash
# The batch export of the largest map (50 x 100, an icon on every cell of the example
# library) side by side with netpbm:
#   - PNG at Scale 9.99 with --jobs 1 and with the default (every core) against pnmtopng
#     encoding the same picture from a PBM file: time, peak resident memory, size and the
#     ratio of the times; the three PNGs must decode to the same pixels;
#   - PCX at the same scale with --jobs 1 and the default: the two files must be equal;
#   - SVG and PDF of the same map (serial): time, peak resident memory and size.
# Usage: bench/export_vs_pnmtopng.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
plotwyn="$build/src/plotwyn"
[ -x "$plotwyn" ] || { echo "build the program first: $plotwyn is missing" >&2; exit 1; }
for tool in /usr/bin/time pnmtopng pngtopnm; do
  if ! command -v "$tool" >/dev/null; then
    apt-get install -y -qq time netpbm >/dev/null
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/examples/TERRAIN.ICO" "$work/"

# The largest map the dialogs allow, every cell holding one of nine icons.
{
  printf 'HEXMAPVER1.0\r\n50\r\n100\r\n'
  names=(WOODS HILLS WATER FOREST MOUNTAIN TOWN RDNE_SW RIVNE_S GRASS)
  for ((column = 1; column <= 100; column++)); do
    for ((row = 1; row <= 100; row++)); do
      printf '%d\r\n%s\r\n' $((column * 256 + row)) "${names[$(((column * 3 + row) % 9))]}"
    done
  done
} >"$work/largest.map"

# Runs a command under /usr/bin/time; prints NAME, seconds, peak KB and the output's size,
# and keeps the seconds in $seconds.
measure() {
  local name="$1" output="$2" kilobytes
  shift 2
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@"
  read -r seconds kilobytes <"$work/time.txt"
  printf '%-36s %7.2f s %8d KB peak %10d bytes\n' "$name" "$seconds" "$kilobytes" \
    "$(stat -c %s "$output")"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

cd "$work"
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, map 50 x 100 with 10000 icons"
measure "plotwyn export png --jobs 1" serial.png \
  "$plotwyn" export --icons TERRAIN.ICO --scale 9.99 --jobs 1 largest.map serial.png
serial=$seconds
measure "plotwyn export png (every core)" largest.png \
  "$plotwyn" export --icons TERRAIN.ICO --scale 9.99 largest.map largest.png
parallel=$seconds
pngtopnm largest.png >largest.pbm
echo "  the picture: $(sed -n 2p largest.pbm | tr ' ' x) pixels; the PBM holds" \
  "$(stat -c %s largest.pbm) bytes"
measure "pnmtopng of the same PBM" netpbm.png sh -c 'pnmtopng largest.pbm >netpbm.png'
echo "  png time / pnmtopng's: --jobs 1 $(ratio "$serial" "$seconds")," \
  "every core $(ratio "$parallel" "$seconds")"
if cmp -s <(pngtopnm largest.png) <(pngtopnm netpbm.png) &&
  cmp -s <(pngtopnm largest.png) <(pngtopnm serial.png); then
  echo "  the three PNGs decode to the same pixels"
else
  echo "  the PNGs differ" >&2
  exit 1
fi
measure "plotwyn export pcx --jobs 1" serial.pcx \
  "$plotwyn" export --icons TERRAIN.ICO --scale 9.99 --jobs 1 largest.map serial.pcx
measure "plotwyn export pcx (every core)" largest.pcx \
  "$plotwyn" export --icons TERRAIN.ICO --scale 9.99 largest.map largest.pcx
if cmp -s serial.pcx largest.pcx; then
  echo "  both PCX files are equal"
else
  echo "  the PCX files differ" >&2
  exit 1
fi
measure "plotwyn export svg" largest.svg \
  "$plotwyn" export --icons TERRAIN.ICO largest.map largest.svg
measure "plotwyn export pdf, one page" largest.pdf \
  "$plotwyn" export --icons TERRAIN.ICO largest.map largest.pdf
measure "plotwyn export pdf, 25.4 mm poster" poster.pdf \
  "$plotwyn" export --icons TERRAIN.ICO --hex-size 25.4 largest.map poster.pdf
echo "  the poster has $(pdfinfo poster.pdf | awk '/^Pages:/ {print $2}') sheets"
