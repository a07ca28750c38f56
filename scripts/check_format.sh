#!/usr/bin/env bash
# Fails, naming each place, when a C++ file of the tree differs from what clang-format makes
# of it with the project's .clang-format. `clang-format -i FILE` mends a file.
# The files are git's tracked .cpp and .h files; outside a git checkout, every one below the
# source folders.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format not found (./test.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
clang-format --dry-run --Werror "${files[@]}"
