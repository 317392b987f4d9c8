#!/usr/bin/env bash
# Installs the Debian packages Tuckly needs to build, test and run the simulator.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libplist-dev libplist-utils nlohmann-json3-dev
  libpango1.0-dev libcairo2-dev libpng-dev fonts-inter fonts-dejavu-core
  # Japanese, Korean and Chinese glyphs (57 MB download, 91 MB installed): without them the
  # simulator measures and the page draws those texts as boxes of the wrong width.
  fonts-noto-cjk
  # Emoji (an app's name or picture text may hold one, with its skin tone): without it the bar's
  # pictures and the page draw them as boxes.
  fonts-noto-color-emoji
  bubblewrap procps clang
  # The syntax check of the Objective-C++ sources (scripts/check-mac.sh): the clang and libc++
  # of the Mac's compiler (Apple clang 17 is LLVM 19), which knows the warnings a Mac build sees.
  clang-19 libc++-19-dev libc++abi-19-dev
  # The check that the workflow files parse (scripts/check-workflows.py).
  python3-yaml
  # libFuzzer and the sanitizer runtimes for clang (only recommended by clang, so a machine
  # that skips recommended packages would lack them): scripts/fuzz.sh.
  libclang-rt-dev
  libcpp-httplib-dev chromium
)

# The browser tests run on node and npm; Debian's packages unless the machine has them already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
