#!/usr/bin/env bash
# Syntax-checks the Objective-C++ sources of the macOS backend on Linux: clang parses each file
# with ARC and blocks against the declaration headers in scripts/macsdk, which stand in for the
# SDK. Under ARC a message no declaration has is an error, so a wrong selector fails here.
#
# The compiler is clang 19 with libc++ 19, as Apple clang 17 (Xcode 16) is LLVM 19: it knows
# the warnings a Mac build sees (an older clang lacks some), with the flags the Mac build takes
# (cmake/objcxx-flags.txt) and -Werror.
#
#   scripts/check-mac.sh                 every src/mac/*.mm and tests/**/*.mm
#   scripts/check-mac.sh FILE...         the given files
#
# Stops at the first file with an error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

compiler=clang++-19
if ! command -v "$compiler" >/dev/null; then
  echo "check-mac: $compiler not found (install clang-19 and libc++-19-dev: scripts/setup.sh)" >&2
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

mac_flags=()
while read -r flag; do
  if [[ "$flag" == -* ]]; then mac_flags+=("$flag"); fi
done <cmake/objcxx-flags.txt

flags=(
  -fsyntax-only -x objective-c++ -stdlib=libc++
  -fobjc-runtime=macosx-13.0 -fblocks -std=c++20
  "${mac_flags[@]}" -Werror
  -Iscripts/macsdk -Isrc
)

for file in "${files[@]}"; do
  echo "$file"
  "$compiler" "${flags[@]}" "$file"
done
