#!/usr/bin/env bash
# Installs the Debian packages that are missing. Sourced by run.sh, which needs what builds
# and runs the program, and by test.sh, which also needs the test tools.

# Building and running the program: the compiler and build tools, SDL2 (the window),
# zlib (the PNG encoder of the screenshots, the PNG export and the Tiled tileset), libpng
# (the tests decode PNG files with it), cairo (the PDF export; the SVG is written as text),
# pugixml (the import of Tiled maps).
plotwyn_build_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev
                        libcairo2-dev libpugixml-dev)
# The tests and the checks ./test.sh runs: GoogleTest and Google Benchmark; clang with its
# fuzzer runtime (the fuzz targets); clang-format (the formatting check); the independent
# decoders and validators the tests call: netpbm (pcxtoppm, pnmtopng), poppler-utils
# (pdftoppm, pdfinfo), libxml2-utils (xmllint), tiled (tmxrasterizer, tiled), and
# desktop-file-utils and man-db for the installed desktop entry and manual page; emscripten
# (the web page's build) and chromium (its browser test, headless); dpkg-dev and file
# (cpack's Debian package finds the program with file and its dependencies with
# dpkg-shlibdeps), lintian and appstream (appstreamcli) for the package and its metainfo.
plotwyn_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                       clang-format netpbm poppler-utils libxml2-utils tiled desktop-file-utils
                       man-db emscripten chromium dpkg-dev file lintian appstream)

# Installs those of the named packages that are missing: as root with apt-get; otherwise
# prints the one command to run and fails.
plotwyn_install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install ${missing[*]}"
    return 1
  fi
}
