#!/usr/bin/env bash
# The Debian package made from a build with `cpack -G DEB`, unpacked into a scratch root
# with dpkg -x: its files, its dependencies, the program in it at work, and lintian and
# appstreamcli validate on it when they are installed (scripts/setup.sh installs both).
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb="$(ls "$scratch"/plotwyn_*.deb)"
echo "package: $deb"

# Every file in its place, and nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/files.txt"
cat >"$scratch/expected.txt" <<'LIST'
./usr/bin/plotwyn
./usr/share/applications/plotwyn.desktop
./usr/share/doc/plotwyn/changelog.Debian.gz
./usr/share/doc/plotwyn/copyright
./usr/share/icons/hicolor/256x256/apps/plotwyn.png
./usr/share/icons/hicolor/48x48/apps/plotwyn.png
./usr/share/icons/hicolor/scalable/apps/plotwyn.svg
./usr/share/man/man1/plotwyn.1.gz
./usr/share/metainfo/org.plotwyn.plotwyn.metainfo.xml
./usr/share/plotwyn/examples/PLOTWY.CFG
./usr/share/plotwyn/examples/SAMPLE.MAP
./usr/share/plotwyn/examples/TERRAIN.ICO
LIST
diff -u "$scratch/expected.txt" "$scratch/files.txt" || fail "the package's files differ"

# The libraries the program links, as dpkg-shlibdeps found them.
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libc6 libsdl2-2.0-0 libcairo2 zlib1g libstdc++6; do
  [[ "$depends" == *"$package "* ]] || fail "Depends lacks $package: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
[ "$("$root/usr/bin/plotwyn" --version)" = "Plotwyn 1.0" ] || fail "the packed program's version"
mkdir "$scratch/work" && cp "$root"/usr/share/plotwyn/examples/* "$scratch/work/"
"$root/usr/bin/plotwyn" export "$scratch/work/SAMPLE.MAP" "$scratch/work/board.png" ||
  fail "the packed program's export"
gzip -t "$root/usr/share/man/man1/plotwyn.1.gz" || fail "the manual page is no gzip file"
# Started as the desktop's menu starts it (an empty home, no PLOTWY.CFG, no file), the
# packed program finds the examples it came with and works on a copy of them: the Icon
# Editor's chooser lists their icons (text.log: a row's characters joined give its text).
mkdir "$scratch/home" "$scratch/desktop"
printf 'SPACE "i" "e" ESC ESC ESC "q"' >"$scratch/keys"
(cd "$scratch/desktop" && env -u XDG_DATA_HOME -u PLOTWYN_EXAMPLES HOME="$scratch/home" \
  "$root/usr/bin/plotwyn" --script ../keys --shots ../shots 2>../start.txt) ||
  fail "the desktop's start: $(cat "$scratch/start.txt")"
cmp -s "$root/usr/share/plotwyn/examples/TERRAIN.ICO" "$scratch/home/.local/share/plotwyn/TERRAIN.ICO" ||
  fail "the examples were not copied: $(cat "$scratch/start.txt")"
awk '{ row[$2] = row[$2] $4 } END { for (y in row) print row[y] }' "$scratch/shots/text.log" |
  grep -qx FOREST || fail "the chooser lists no icons"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$root/usr/share/metainfo/org.plotwyn.plotwyn.metainfo.xml" >"$scratch/appstream.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream.txt")"
  cat "$scratch/appstream.txt"
else
  echo "appstreamcli is missing: the metainfo is not validated"
fi

# Every tag lintian has, the informational and pedantic ones too, but for those a local
# build cannot avoid: a first package closes the bug that asks for it in Debian's tracker,
# which a local build has not; and GCC builds some long messages of hex_numbering.cpp from
# overlapping 16-byte pieces, whose bytes read "colum column" to lintian's spelling check
# (the text itself says "column").
if command -v lintian >/dev/null; then
  lintian --allow-root --display-info --pedantic "$deb" >"$scratch/lintian.txt" 2>&1 || true
  cat "$scratch/lintian.txt"
  if grep -E '^[EWIP]: ' "$scratch/lintian.txt" |
    grep -vE ' initial-upload-closes-no-bugs( |$)| spelling-error-in-binary colum column '; then
    fail "lintian"
  fi
else
  echo "lintian is missing: the package is not checked"
fi
echo "package: every check passed"
