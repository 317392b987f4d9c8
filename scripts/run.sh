#!/usr/bin/env bash
# Builds the simulator and runs Tuckly on the built-in simulated Mac, in a web page on
# 127.0.0.1 (the address is printed). Ctrl-C stops it. Options go to `tuckly-sim serve`
# (--port N, --desktop FILE, --root DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tuckly-sim
exec build/default/tuckly-sim serve "$@"
