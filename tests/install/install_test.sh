#!/usr/bin/env bash
# An install into a scratch prefix, read as a desktop, man and a user read it: every file in
# its place, the desktop entry valid and naming what was installed, the manual page
# rendered without a warning and covering every option the program's help lists, and the
# installed program at work on the installed examples.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in desktop-file-validate man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log"
cd "$prefix"
for file in bin/plotwyn share/applications/plotwyn.desktop \
  share/icons/hicolor/scalable/apps/plotwyn.svg share/icons/hicolor/48x48/apps/plotwyn.png \
  share/icons/hicolor/256x256/apps/plotwyn.png share/man/man1/plotwyn.1 \
  share/plotwyn/examples/PLOTWY.CFG share/plotwyn/examples/SAMPLE.MAP \
  share/plotwyn/examples/TERRAIN.ICO; do
  [ -f "$file" ] || fail "$file is not installed"
done
[ -x bin/plotwyn ] || fail "bin/plotwyn is not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'; }
for size in 48 256; do
  got="$(png_size "share/icons/hicolor/${size}x$size/apps/plotwyn.png")"
  [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done

entry=share/applications/plotwyn.desktop
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
command="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "bin/$command" ] || fail "the entry starts '$command', which is not in bin/"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named '$icon'"

page=share/man/man1/plotwyn.1
MANWIDTH=80 man --warnings -l "$page" >manual.txt 2>warnings.txt || fail "man -l failed"
[ ! -s warnings.txt ] || fail "man -l warns: $(cat warnings.txt)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "USING THE EDITOR" "KEY SCRIPTS" EXPORT \
  FILES "EXIT STATUS"; do
  grep -qx "$section" manual.txt || fail "the manual has no section $section"
done
# Every option of the editor and of the export, as each one's --help lists it.
options="$({ bin/plotwyn --help && bin/plotwyn export --help; } | grep -o -- '--[a-z][a-z-]*' |
  sort -u)"
[ -n "$options" ] || fail "no options in --help"
for option in $options; do
  grep -q -- "$option\b" manual.txt || fail "the manual does not describe $option"
done

[ "$(bin/plotwyn --version)" = "Plotwyn 1.0" ] || fail "the installed program's version"
# The installed examples work together: the map's icons come from the PLOTWY.CFG beside it,
# so an export that finds every icon writes no warning.
mkdir work && cp share/plotwyn/examples/* work/
bin/plotwyn export work/SAMPLE.MAP work/sample.png 2>export.txt || fail "export: $(cat export.txt)"
[ ! -s export.txt ] || fail "export warns: $(cat export.txt)"
[ -s work/sample.png ] || fail "the export wrote nothing"
echo "install into $prefix: every check passed"
