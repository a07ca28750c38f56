#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Sourced by run.sh and test.sh.
plotwyn_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev
                  libgtest-dev libgmock-dev libbenchmark-dev netpbm clang libclang-rt-14-dev
                  libcairo2-dev poppler-utils libxml2-utils tiled desktop-file-utils man-db)

plotwyn_install_missing() {
  local missing=()
  for p in "${plotwyn_packages[@]}"; do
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
