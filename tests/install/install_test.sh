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
  share/icons/hicolor/256x256/apps/plotwyn.png share/man/man1/plotwyn.1.gz \
  share/metainfo/org.plotwyn.plotwyn.metainfo.xml share/doc/plotwyn/copyright \
  share/plotwyn/examples/PLOTWY.CFG share/plotwyn/examples/SAMPLE.MAP \
  share/plotwyn/examples/TERRAIN.ICO; do
  [ -f "$file" ] || fail "$file is not installed"
done
[ -x bin/plotwyn ] || fail "bin/plotwyn is not executable"
# The examples are a fixed list, never what a user saved beside them in the source tree.
examples="$(cd share/plotwyn/examples && ls -A | tr '\n' ' ')"
[ "$examples" = "PLOTWY.CFG SAMPLE.MAP TERRAIN.ICO " ] || fail "installed examples: $examples"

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

page=share/man/man1/plotwyn.1.gz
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

# Started as the desktop starts it (an empty home, a folder without PLOTWY.CFG, no file),
# the installed program works in its own folder with a copy of the installed examples: the
# Icon Editor's chooser lists their icons (text.log has each character drawn; a row's
# characters joined give its text).
mkdir home desktop
printf 'SPACE "i" "e" @shot chooser ESC ESC ESC "q"' >keys
(cd desktop && env -u XDG_DATA_HOME -u PLOTWYN_EXAMPLES HOME="$prefix/home" \
  "$prefix/bin/plotwyn" --script ../keys --shots ../shots 2>../start.txt) ||
  fail "the desktop's start: $(cat start.txt)"
grep -q "working in $prefix/home/.local/share/plotwyn" start.txt || fail "start: $(cat start.txt)"
for file in PLOTWY.CFG SAMPLE.MAP TERRAIN.ICO; do
  cmp -s "share/plotwyn/examples/$file" "home/.local/share/plotwyn/$file" || fail "$file not copied"
done
awk '{ row[$2] = row[$2] $4 } END { for (y in row) print row[y] }' shots/text.log |
  grep -qx FOREST || fail "the chooser lists no icons"
# Installed under the user's own ~/.local, as the README shows, the examples lie inside that
# same folder (share/plotwyn/examples): the first start still copies them beside it.
mkdir -p user/desktop
cmake --install "$build" --prefix "$prefix/user/.local" >>"$prefix/install.log"
(cd user/desktop && env -u XDG_DATA_HOME -u PLOTWYN_EXAMPLES HOME="$prefix/user" \
  "$prefix/user/.local/bin/plotwyn" --script ../../keys --shots ../shots 2>../start.txt) ||
  fail "the start under ~/.local: $(cat user/start.txt)"
for file in PLOTWY.CFG SAMPLE.MAP TERRAIN.ICO; do
  [ -f "user/.local/share/plotwyn/$file" ] || fail "under ~/.local, $file not copied"
done
awk '{ row[$2] = row[$2] $4 } END { for (y in row) print row[y] }' user/shots/text.log |
  grep -qx FOREST || fail "under ~/.local, the chooser lists no icons"
echo "install into $prefix: every check passed"
