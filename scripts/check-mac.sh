#!/usr/bin/env bash
# Syntax-checks the Objective-C++ sources of the macOS backend on Linux: clang parses each file
# with ARC and blocks against the declaration headers in scripts/macsdk, which stand in for the
# SDK. Under ARC a message no declaration has is an error, so a wrong selector fails here.
#
#   scripts/check-mac.sh                 every src/mac/*.mm and tests/**/*.mm
#   scripts/check-mac.sh FILE...         the given files
#
# Stops at the first file with an error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

compiler=""
for candidate in clang++ clang++-14; do
  if command -v "$candidate" >/dev/null; then
    compiler="$candidate"
    break
  fi
done
if [ -z "$compiler" ]; then
  echo "check-mac: clang++ not found (install the clang package: scripts/setup.sh)" >&2
  exit 2
fi

files=("$@")
if ((${#files[@]} == 0)); then
  shopt -s nullglob globstar
  files=(src/mac/*.mm tests/**/*.mm)
  shopt -u nullglob globstar
fi
if ((${#files[@]} == 0)); then
  echo "check-mac: no Objective-C++ files to check" >&2
  exit 0
fi

flags=(
  -fsyntax-only -x objective-c++
  -fobjc-runtime=macosx-13.0 -fobjc-arc -fblocks
  -std=c++20 -Wall -Wextra -Werror
  -Iscripts/macsdk -Isrc
)

for file in "${files[@]}"; do
  echo "$file"
  "$compiler" "${flags[@]}" "$file"
done
